#include "merge/MergeTranslation.h"

#include "catalog/PoEntryList.h"
#include "catalog/PoParser.h"
#include "catalog/PoWriter.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/ProcessEnd.h"
#include "platform/SaveFile.h"
#include "platform/Text.h"
#include "platform/TextFileReader.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QHash>
#include <QList>
#include <QStringList>
#include <optional>

namespace lexmint {

namespace {

const QString Utf8CharsetName = QStringLiteral("UTF-8");

class ResultFile {
public:
    explicit ResultFile(const MergeRequest &request) : m_file(request.resultFile)
    {
        m_file.setBackup(request.backupFile);
        m_file.setStaleBackup(request.staleBackupFile);
        m_file.setStepCheck(request.saveStepCheck);
        if (!m_file.open(QIODevice::WriteOnly))
            throw EFCreateError(m_file.errorMessage());
    }
    PoEntryWriter &writer() { return m_writer; }
    const SaveFile &file() const { return m_file; }
    void commit()
    {
        try {
            m_writer.flush();
        } catch (const EInOutError &) {
            rethrowWithFile(m_file);
        }
        if (!m_file.commit())
            throw EInOutError(m_file.errorMessage());
    }

private:
    SaveFile m_file;   // discarded unless committed
    PoEntryWriter m_writer{m_file};
};

class Merger {
public:
    Merger(const MergeRequest &request, TPoEntryList &old) : m_request(request), m_options(request.options), m_old(old) {}

    void mergeTemplate(PoEntryWriter &out)
    {
        m_creationDate = PoDateTime();
        TextFileReader tf(m_request.templateCodePage, TextFileReader::ControlZ::EndsFile);
        tf.open(m_request.templateFile);
        TPoParser parser;
        while (TPoEntry *entry = parser.ReadNextEntry(tf)) {
            mergeEntry(*entry);
            out.write(*entry, true);
        }
    }

    // The old obsolete entries by the context and msgid they hold. One that is a live
    // entry of the old file is dropped at once; one that the template brings back is
    // dropped when that entry is met. Either would repeat an entry of the result.
    void indexObsoleteEntries()
    {
        const auto obsolete = [](const TPoEntry &e) { return IsObsoleteMsgId(e.MsgId); };
        for (TPoEntry *e : m_old.Select(obsolete, TPoEntryList::Order::Added)) {
            const std::optional<ObsoleteEntryId> id = ObsoleteEntryIdentity(e->HistCommentList);
            if (!id)
                continue;
            if (m_old.IsEntry(id->MsgCtxt, id->MsgId))
                e->Merged = true;
            else if (id->MsgCtxt.isNull())
                m_obsoleteByMsgId[id->MsgId].append(e);
            else
                m_obsoleteInContext[contextKey(id->MsgCtxt, id->MsgId)].append(e);
        }
    }

    void appendObsolete(PoEntryWriter &out)
    {
        TPoEntry obsolete;
        const auto notMerged = [](const TPoEntry &e) { return !e.Merged; };
        for (const TPoEntry *e : m_old.Select(notMerged, TPoEntryList::Order::Key)) {
            if (IsObsoleteMsgId(e->MsgId)) {
                out.write(*e, true);
                continue;
            }
            obsolete.MsgId = QStringLiteral("#*");
            obsolete.Fuzzy = e->Fuzzy;
            obsolete.Flags = e->Flags;
            obsolete.HistCommentList = e->HistCommentList;
            appendObsoleteLines(obsolete.HistCommentList, *e);
            out.write(obsolete, false);
        }
    }

private:
    // The lines of a live entry as an obsolete one, each string whole on its line, in
    // the keywords GNU tools read there: a plural entry as msgid, msgid_plural and its
    // forms, as the live entry is written.
    static void appendObsoleteLines(QStringList &lines, const TPoEntry &e)
    {
        const bool keepCr = e.MsgId.contains(QLatin1Char('\r'));
        const auto add = [&lines, keepCr](const QString &keyword, QStringView text) {
            lines.append(QStringLiteral("#~ ") + keyword + QLatin1Char(' ') + EscapeString(text, true, keepCr));
        };
        if (e.HasMsgCtxt())
            add(QStringLiteral("msgctxt"), e.MsgCtxt);
        const qsizetype sep = e.MsgId.indexOf(PluralSeparator);
        if (sep < 0) {
            add(QStringLiteral("msgid"), e.MsgId);
        } else {
            add(QStringLiteral("msgid"), QStringView(e.MsgId).left(sep));
            add(QStringLiteral("msgid_plural"), QStringView(e.MsgId).mid(sep + 1));
        }
        if (sep < 0 && !e.MsgStr.contains(PluralSeparator)) {
            add(QStringLiteral("msgstr"), e.MsgStr);
            return;
        }
        int index = 0;
        for (const QStringView form : QStringView(e.MsgStr).split(PluralSeparator))
            add(QStringLiteral("msgstr[%1]").arg(index++), form);
    }

    // One text for a context and msgid that no other pair gives.
    static QString contextKey(const QString &msgctxt, const QString &msgid)
    {
        return QString::number(msgctxt.size()) + QLatin1Char(':') + msgctxt + msgid;
    }

    // The old obsolete entries that hold the template entry's context and msgid.
    const QList<TPoEntry *> *obsoleteFor(const TPoEntry &entry) const
    {
        if (!entry.HasMsgCtxt()) {
            const auto it = m_obsoleteByMsgId.constFind(entry.MsgId);
            return it == m_obsoleteByMsgId.constEnd() ? nullptr : &*it;
        }
        if (m_obsoleteInContext.isEmpty())
            return nullptr;
        const auto it = m_obsoleteInContext.constFind(contextKey(entry.MsgCtxt, entry.MsgId));
        return it == m_obsoleteInContext.constEnd() ? nullptr : &*it;
    }

    void mergeEntry(TPoEntry &entry)
    {
        // An obsolete block of the template is not an entry to translate.
        if (IsObsoleteMsgId(entry.MsgId))
            return;
        const bool header = IsHeaderEntry(entry);
        if (header) {
            TPoHeader templateHeader;
            ParseHeaderText(templateHeader, entry.MsgStr);
            const QString created = GetHeaderItem(templateHeader, hiCreationDate);
            if (!created.isEmpty())
                m_creationDate = created;
        }

        if (const QList<TPoEntry *> *revived = obsoleteFor(entry))
            for (TPoEntry *e : *revived)
                e->Merged = true;

        if (TPoEntry *old = m_old.FindEntry(entry.MsgCtxt, entry.MsgId)) {
            if (header)
                takeHeader(entry, *old);
            else
                takeTranslation(entry, *old);
            old->Merged = true;
            return;
        }
        if (header) {
            // The old file has no header: the template's stays, but the result is UTF-8.
            entry.MsgStr = HeaderTextWithUtf8Charset(entry.MsgStr);
            return;
        }
        if (m_options.MergeSimilar) {
            TPoEntry *similar = m_old.FindSoundEntry(entry.MsgCtxt, entry.MsgId);
            // A singular msgid cannot take plural forms, nor a plural one a single form.
            if (similar && IsPluralMsgId(similar->MsgId) == IsPluralMsgId(entry.MsgId)) {
                takeTranslation(entry, *similar);
                entry.Fuzzy = true;
                similar->Merged = true;
            }
        }
    }

    void takeHeader(TPoEntry &entry, TPoEntry &oldHeader)
    {
        const std::optional<WorkbenchHeaderFields> &wb = m_request.workbench;
        if (wb && !wb->ProjectName.isEmpty() && m_old.GetHeader(hiProjectId) == QLatin1String("PACKAGE VERSION"))
            m_old.SetHeader(hiProjectId, wb->ProjectName);
        m_old.SetHeader(hiCreationDate, m_creationDate);
        m_old.SetHeader(hiRevisionDate, PoDateTime());
        if (wb)
            m_old.SetHeader(hiLanguage, wb->LanguageCode);
        m_old.SetHeader(hiXGenerator, m_request.generator);
        // The result is written in UTF-8, whatever the old header declared.
        m_old.SetHeader(hiContentType, WithUtf8Charset(m_old.GetHeader(hiContentType)));
        m_old.UpdateHeader(oldHeader);
        entry.Assign(oldHeader);
    }

    // The template entry keeps its flags (the format flags of its source); only the
    // fuzziness comes from the old entry.
    void takeTranslation(TPoEntry &entry, const TPoEntry &old) const
    {
        entry.MsgStr = old.MsgStr;
        entry.Fuzzy = old.Fuzzy;
        if (!m_options.MergeAutoComments) {
            entry.AutoCommentList.clear();
            entry.HistCommentList.clear();
        }
        entry.UserCommentList = old.UserCommentList;
    }

    const MergeRequest &m_request;
    const MergeOptions &m_options;
    TPoEntryList &m_old;
    QString m_creationDate;
    QHash<QString, QList<TPoEntry *>> m_obsoleteByMsgId;      // those without a context
    QHash<QString, QList<TPoEntry *>> m_obsoleteInContext;    // by contextKey()
};

} // namespace

QString MergeLoadError::message() const
{
    return fmt(_("Error in line %u of file \"%s\""), {line, QDir::toNativeSeparators(fileName)});
}

QString WithUtf8Charset(QStringView contentType)
{
    const QStringView key = u"charset=";
    const qsizetype at = indexOfAsciiCI(contentType, key);
    if (at < 0)
        return contentType.toString();
    const qsizetype begin = at + key.size();
    qsizetype end = begin;
    while (end < contentType.size() && contentType[end] != QLatin1Char(';') && !isTrimmable(contentType[end]))
        ++end;
    if (sameTextAscii(contentType.mid(begin, end - begin), Utf8CharsetName))
        return contentType.toString();
    return contentType.left(begin).toString() + Utf8CharsetName + contentType.mid(end).toString();
}

QString HeaderTextWithUtf8Charset(QStringView headerText)
{
    const QString field = HeaderFieldName(hiContentType);
    QString out;
    out.reserve(headerText.size() + 8);
    qsizetype pos = 0;
    while (pos < headerText.size()) {
        qsizetype lf = headerText.indexOf(QLatin1Char('\n'), pos);
        const qsizetype end = lf < 0 ? headerText.size() : lf + 1;
        const QStringView line = headerText.mid(pos, end - pos);
        out += startsWithAsciiCI(line, field) ? WithUtf8Charset(line) : line.toString();
        pos = end;
    }
    return out;
}

std::optional<ObsoleteEntryId> ObsoleteEntryIdentity(const QStringList &histLines)
{
    TPoParser parser;
    bool reading = false;
    bool haveMsgId = false;
    try {
        for (const QString &line : histLines) {
            if (!line.startsWith(u"#~"))
                return std::nullopt;
            const QStringView rest = trimmedView(QStringView(line).mid(2));
            // "#~|" lines hold the previous msgctxt and msgid of a fuzzy entry.
            if (rest.isEmpty() || rest.front() == QLatin1Char('|'))
                continue;
            if (startsWithAsciiCI(rest, u"msgstr"))
                break;
            if (startsWithAsciiCI(rest, u"msgctxt"))
                reading = true;
            if (startsWithAsciiCI(rest, u"msgid")) {
                reading = true;
                haveMsgId = true;
            }
            if (reading)
                parser.AddLine(rest);
        }
        if (!haveMsgId)
            return std::nullopt;
        const TPoEntry *entry = parser.EndOfFile();
        if (!entry)
            return std::nullopt;
        return ObsoleteEntryId{entry->MsgCtxt, entry->MsgId};
    } catch (const Exception &) {
        return std::nullopt;
    }
}

bool MergeTranslation(const MergeRequest &request, const MergeLoadErrorChannel &reportLoadError)
{
    auto catalogue = std::make_unique<TPoEntryList>();
    TPoEntryList &old = *catalogue;
    old.SetSimMeasure(request.options.SimMeasure);
    int line = 0;
    try {
        line = old.LoadFromFile(request.translationFile);
    } catch (const EDuplicateMsgId &e) {
        // Every front end shows this message as it stands: it names the file and line.
        throw EDuplicateMsgId(MergeLoadError{e.lineNumber(), request.translationFile, {}}.message() + QLatin1Char('\n')
                                  + e.message(),
                              e.lineNumber());
    }
    if (line > 0) {
        if (reportLoadError)
            reportLoadError({line, request.translationFile, old.LoadError()});
        return false;
    }

    ResultFile result(request);
    Merger merger(request, old);
    if (request.options.ObsoleteTranslations)
        merger.indexObsoleteEntries();
    try {
        merger.mergeTemplate(result.writer());
        if (request.options.ObsoleteTranslations)
            merger.appendObsolete(result.writer());
    } catch (const EInOutError &) {
        rethrowWithFile(result.file());
    }
    result.commit();
    if (request.processEndsAfter)
        leaveToProcessEnd(std::move(catalogue));
    return true;
}

} // namespace lexmint
