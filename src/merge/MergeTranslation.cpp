#include "merge/MergeTranslation.h"

#include "merge/CarryChanges.h"
#include "merge/TextSimilarity.h"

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
#include <algorithm>
#include <deque>
#include <optional>
#include <tuple>
#include <vector>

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

// The entries of an obsolete entry's "#~" lines (context, msgid, translation), read by
// the reader's rules. Nothing when the lines hold no msgid or do not read.
std::optional<TPoEntry> ObsoleteEntryContent(const QStringList &histLines, bool withMsgStr)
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
            if (startsWithAsciiCI(rest, u"msgstr") && !withMsgStr)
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
        return *entry;
    } catch (const Exception &) {
        return std::nullopt;
    }
}

// The msgid without its plural part: what identifies a message for matching.
QStringView SingularOf(const QString &msgid)
{
    const qsizetype sep = msgid.indexOf(PluralSeparator);
    return sep < 0 ? QStringView(msgid) : QStringView(msgid).left(sep);
}

bool IsPreviousLine(const QString &line)
{
    return line.size() >= 2 && line[0] == QLatin1Char('#') && line[1] == QLatin1Char('|');
}

// The number of plural forms the header's "Plural-Forms:" value names; 2 without one.
int PluralFormCount(const QString &pluralForms)
{
    const qsizetype at = indexOfAsciiCI(pluralForms, u"nplurals=");
    if (at < 0)
        return 2;
    qsizetype pos = at + 9;
    int n = 0;
    while (pos < pluralForms.size() && pluralForms[pos].isDigit() && n < 100)
        n = n * 10 + pluralForms[pos++].digitValue();
    return n > 0 ? n : 2;
}

class Merger {
public:
    Merger(const MergeRequest &request, TPoEntryList &old) : m_request(request), m_options(request.options), m_old(old)
    {
        m_pluralForms = PluralFormCount(m_old.GetHeader(hiPluralForms));
    }

    void addCompendium(TPoEntryList &compendium) { m_compendia.push_back(&compendium); }

    // Every entry that can give a translation to a template entry whose context and
    // msgid the old file does not hold: the old live entries, the old obsolete ones and
    // those of the compendia, by their singular msgid, and for similar texts.
    void indexCandidates()
    {
        const auto live = [](const TPoEntry &e) { return !IsObsoleteMsgId(e.MsgId) && !IsHeaderEntry(e); };
        for (TPoEntry *e : m_old.Select(live, TPoEntryList::Order::Added))
            addCandidate(e, Source::Old, e);
        const auto obsolete = [](const TPoEntry &e) { return IsObsoleteMsgId(e.MsgId); };
        for (TPoEntry *e : m_old.Select(obsolete, TPoEntryList::Order::Added)) {
            std::optional<TPoEntry> content = ObsoleteEntryContent(e->HistCommentList, true);
            if (!content)
                continue;
            // One that repeats a live entry of the old file would repeat an entry of the result.
            if (isHeldLive(content->MsgCtxt, content->MsgId)) {
                e->Merged = true;
                continue;
            }
            content->Fuzzy = e->Fuzzy;
            content->UserCommentList = e->UserCommentList;
            content->AutoCommentList = previousLinesOf(e->HistCommentList);
            m_revivable.push_back(std::move(*content));
            addCandidate(&m_revivable.back(), Source::Obsolete, e);
        }
        for (TPoEntryList *compendium : m_compendia) {
            const auto translated = [](const TPoEntry &e) {
                return !IsObsoleteMsgId(e.MsgId) && !IsHeaderEntry(e) && !IsTranslationEmpty(e.MsgStr);
            };
            for (TPoEntry *e : compendium->Select(translated, TPoEntryList::Order::Added))
                addCandidate(e, Source::Compendium, nullptr);
        }
    }

    void mergeTemplate(PoEntryWriter &out)
    {
        m_creationDate = PoDateTime();
        TextFileReader tf(m_request.templateCodePage, TextFileReader::ControlZ::EndsFile);
        // Catalogues saved with old Mac line ends are read line by line.
        tf.setOldMacLineEnds(true);
        tf.open(m_request.templateFile);
        TPoParser parser;
        while (TPoEntry *entry = parser.ReadNextEntry(tf)) {
            mergeEntry(*entry);
            out.write(*entry, true);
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

    MergeCounts counts() const
    {
        MergeCounts c = m_counts;
        const auto unused = [](const TPoEntry &e) { return !e.Merged && !IsObsoleteMsgId(e.MsgId) && !IsHeaderEntry(e); };
        c.obsolete = static_cast<int>(m_old.Select(unused, TPoEntryList::Order::Added).size());
        return c;
    }

private:
    enum class Source { Old, Obsolete, Compendium };
    struct Candidate {
        TPoEntry *entry;    // what gives the translation
        Source source;
        TPoEntry *marks;    // the old file's entry whose Merged flag records its use; none for a compendium
    };
    enum class Outcome { Kept, OtherContext, Revived, Similar, Compendium };

    void addCandidate(TPoEntry *e, Source source, TPoEntry *marks)
    {
        const int id = static_cast<int>(m_candidates.size());
        m_candidates.push_back({e, source, marks});
        m_bySingular[SingularOf(e->MsgId)].push_back(id);
        if (m_options.MergeSimilar && m_options.Method == SimilarityMethod::Text && !IsTranslationEmpty(e->MsgStr))
            m_similar.add(SimilarityText(SingularOf(e->MsgId)), id);
    }

    bool isHeldLive(const QString &msgctxt, const QString &msgid)
    {
        if (m_old.IsEntry(msgctxt, msgid))
            return true;
        const auto it = m_bySingular.constFind(SingularOf(msgid));
        if (it == m_bySingular.constEnd())
            return false;
        for (const int id : *it) {
            const Candidate &c = m_candidates[static_cast<size_t>(id)];
            if (c.source == Source::Old && SameMsgCtxt(c.entry->MsgCtxt, msgctxt))
                return true;
        }
        return false;
    }

    static QStringList previousLinesOf(const QStringList &lines)
    {
        QStringList out;
        for (const QString &line : lines) {
            // "#~| msgid" of an obsolete entry is "#| msgid" of the live one.
            if (line.startsWith(u"#~|"))
                out.append(QStringLiteral("#|") + line.mid(3));
            else if (IsPreviousLine(line))
                out.append(line);
        }
        return out;
    }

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

    // The "#|" lines that tell the translator which text a fuzzy translation was made
    // for: those of the source when it was fuzzy itself, else its context and msgid.
    static QStringList ownPreviousLines(const TPoEntry &e)
    {
        QStringList lines;
        for (const QString &line : e.AutoCommentList)
            if (IsPreviousLine(line))
                lines.append(line);
        return lines;
    }

    static QStringList previousLinesFor(const TPoEntry &source)
    {
        if (source.Fuzzy) {
            if (QStringList kept = ownPreviousLines(source); !kept.isEmpty())
                return kept;
        }
        QStringList lines;
        const auto add = [&lines](const QString &keyword, QStringView text) {
            lines.append(QStringLiteral("#| ") + keyword + QLatin1Char(' ') + EscapeString(text, true));
        };
        if (source.HasMsgCtxt())
            add(QStringLiteral("msgctxt"), source.MsgCtxt);
        const qsizetype sep = source.MsgId.indexOf(PluralSeparator);
        add(QStringLiteral("msgid"), sep < 0 ? QStringView(source.MsgId) : QStringView(source.MsgId).left(sep));
        if (sep >= 0)
            add(QStringLiteral("msgid_plural"), QStringView(source.MsgId).mid(sep + 1));
        return lines;
    }

    static void setPreviousLines(TPoEntry &entry, const QStringList &lines)
    {
        entry.AutoCommentList.removeIf(IsPreviousLine);
        entry.AutoCommentList.append(lines);
    }

    // The translation in the shape of the template entry: the first form for a
    // singular, the single text in every form for a plural.
    QString translationFor(const TPoEntry &entry, const QString &msgstr) const
    {
        const bool wantPlural = IsPluralMsgId(entry.MsgId);
        const bool isPlural = msgstr.contains(PluralSeparator);
        if (wantPlural == isPlural)
            return msgstr;
        if (!wantPlural)
            return msgstr.left(msgstr.indexOf(PluralSeparator));
        QStringList forms;
        for (int i = 0; i < m_pluralForms; ++i)
            forms.append(msgstr);
        return forms.join(PluralSeparator);
    }

    // Among the entries with the template entry's msgid, the one to take: the same
    // context first, then one that differs only in letter case, then the most alike
    // context; the old file before its obsolete entries before the compendia, a
    // finished translation before a fuzzy one, the same number before the other.
    const Candidate *sameTextFor(const TPoEntry &entry) const
    {
        const auto it = m_bySingular.constFind(SingularOf(entry.MsgId));
        if (it == m_bySingular.constEnd())
            return nullptr;
        const Candidate *best = nullptr;
        std::tuple<int, double, int, bool, bool> bestRank;
        for (const int id : *it) {
            const Candidate &c = m_candidates[static_cast<size_t>(id)];
            const TPoEntry &e = *c.entry;
            if (IsTranslationEmpty(e.MsgStr))
                continue;
            int tier = 2;
            double closeness = 0;
            if (SameMsgCtxt(e.MsgCtxt, entry.MsgCtxt)) {
                tier = 0;
            } else if (e.HasMsgCtxt() && entry.HasMsgCtxt()) {
                if (e.MsgCtxt.compare(entry.MsgCtxt, Qt::CaseInsensitive) == 0)
                    tier = 1;
                else
                    closeness = TextSimilarity(e.MsgCtxt.toLower(), entry.MsgCtxt.toLower());
            }
            const auto rank = std::make_tuple(tier, -closeness, static_cast<int>(c.source), e.Fuzzy,
                                              IsPluralMsgId(e.MsgId) != IsPluralMsgId(entry.MsgId));
            if (!best || rank < bestRank) {
                best = &c;
                bestRank = rank;
            }
        }
        return best;
    }

    const Candidate *similarFor(const TPoEntry &entry) const
    {
        if (m_similar.isEmpty())
            return nullptr;
        const bool plural = IsPluralMsgId(entry.MsgId);
        // A singular msgid cannot take plural forms, nor a plural one a single form.
        const auto accept = [this, plural](int id) {
            return IsPluralMsgId(m_candidates[static_cast<size_t>(id)].entry->MsgId) == plural;
        };
        const SimilarTextIndex::Match match =
            m_similar.best(SimilarityText(SingularOf(entry.MsgId)), SimilarTextThreshold, accept);
        return match.id < 0 ? nullptr : &m_candidates[static_cast<size_t>(match.id)];
    }

    // The old entries and obsolete entries of the template entry's context and singular
    // msgid are used up by it: written again as obsolete entries, they would repeat it.
    void retireSameIdentity(const TPoEntry &entry)
    {
        const auto it = m_bySingular.constFind(SingularOf(entry.MsgId));
        if (it == m_bySingular.constEnd())
            return;
        for (const int id : *it) {
            const Candidate &c = m_candidates[static_cast<size_t>(id)];
            if (c.marks && SameMsgCtxt(c.entry->MsgCtxt, entry.MsgCtxt))
                c.marks->Merged = true;
        }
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

        retireSameIdentity(entry);

        if (TPoEntry *old = m_old.FindEntry(entry.MsgCtxt, entry.MsgId)) {
            old->Merged = true;
            if (header) {
                takeHeader(entry, *old);
                return;
            }
            if (!IsTranslationEmpty(old->MsgStr) || !(fillFromOthers(entry))) {
                takeTranslation(entry, *old);
                // A fuzzy translation keeps the lines that say which text it was made for.
                if (const QStringList previous = ownPreviousLines(*old); old->Fuzzy && !previous.isEmpty())
                    setPreviousLines(entry, previous);
                count(entry, Outcome::Kept);
            }
            return;
        }
        if (header) {
            // The old file has no header: the template's stays, but the result is UTF-8.
            entry.MsgStr = HeaderTextWithUtf8Charset(entry.MsgStr);
            return;
        }
        if (!fillFromOthers(entry))
            count(entry, Outcome::Kept);
    }

    // A template entry the old file has no translation for: the same text elsewhere,
    // then, when asked, a similar one. False when nothing gave a translation.
    bool fillFromOthers(TPoEntry &entry)
    {
        if (const Candidate *c = sameTextFor(entry)) {
            const bool exactCompendium = c->source == Source::Compendium && SameMsgCtxt(c->entry->MsgCtxt, entry.MsgCtxt)
                                         && c->entry->MsgId == entry.MsgId && !c->entry->Fuzzy;
            const Outcome outcome = c->source == Source::Compendium ? Outcome::Compendium
                                    : c->source == Source::Obsolete ? Outcome::Revived
                                                                    : Outcome::OtherContext;
            take(entry, *c, !exactCompendium, outcome);
            return true;
        }
        if (!m_options.MergeSimilar)
            return false;
        if (m_options.Method == SimilarityMethod::SoundAlike) {
            TPoEntry *similar = m_old.FindSoundEntry(entry.MsgCtxt, entry.MsgId);
            // A singular msgid cannot take plural forms, nor a plural one a single form.
            if (!similar || IsPluralMsgId(similar->MsgId) != IsPluralMsgId(entry.MsgId))
                return false;
            take(entry, Candidate{similar, Source::Old, similar}, true, Outcome::Similar);
            return true;
        }
        if (const Candidate *c = similarFor(entry)) {
            take(entry, *c, true, c->source == Source::Compendium ? Outcome::Compendium : Outcome::Similar, true);
            return true;
        }
        return false;
    }

    void take(TPoEntry &entry, const Candidate &c, bool fuzzy, Outcome outcome, bool carryChange = false)
    {
        const TPoEntry &source = *c.entry;
        takeTranslation(entry, source);
        entry.MsgStr = translationFor(entry, source.MsgStr);
        // Texts that differ only in what matching ignores keep the translation as it was.
        if (carryChange && SimilarityText(SingularOf(source.MsgId)) != SimilarityText(SingularOf(entry.MsgId))) {
            QStringList forms = entry.MsgStr.split(PluralSeparator);
            for (QString &form : forms)
                form = CarryChanges(SingularOf(source.MsgId), SingularOf(entry.MsgId), form);
            entry.MsgStr = forms.join(PluralSeparator);
        }
        if (c.source == Source::Compendium)
            entry.UserCommentList.clear();
        entry.Fuzzy = fuzzy || source.Fuzzy;
        // Lines that repeat the entry's own context and msgid would tell nothing.
        const bool sameText = SameMsgCtxt(source.MsgCtxt, entry.MsgCtxt) && source.MsgId == entry.MsgId;
        setPreviousLines(entry, !entry.Fuzzy ? QStringList() : sameText ? ownPreviousLines(source) : previousLinesFor(source));
        if (c.marks)
            c.marks->Merged = true;
        count(entry, outcome);
    }

    void count(const TPoEntry &entry, Outcome outcome)
    {
        if (IsTranslationEmpty(entry.MsgStr)) {
            ++m_counts.untranslated;
            return;
        }
        switch (outcome) {
        case Outcome::Kept: ++m_counts.kept; break;
        case Outcome::OtherContext: ++m_counts.otherContext; break;
        case Outcome::Revived: ++m_counts.revived; break;
        case Outcome::Similar: ++m_counts.similar; break;
        case Outcome::Compendium: ++m_counts.compendium; break;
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
    std::vector<TPoEntryList *> m_compendia;
    int m_pluralForms = 2;
    QString m_creationDate;
    std::deque<TPoEntry> m_revivable;                 // the old obsolete entries, read
    std::vector<Candidate> m_candidates;
    QHash<QStringView, std::vector<int>> m_bySingular;    // singular msgid -> candidates
    SimilarTextIndex m_similar;                        // candidates with a translation
    MergeCounts m_counts;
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
    const std::optional<TPoEntry> entry = ObsoleteEntryContent(histLines, false);
    if (!entry)
        return std::nullopt;
    return ObsoleteEntryId{entry->MsgCtxt, entry->MsgId};
}

std::optional<ObsoleteEntryId> PreviousEntryIdentity(const QStringList &autoComments)
{
    QStringList lines;
    for (const QString &line : autoComments)
        if (IsPreviousLine(line))
            lines.append(QStringLiteral("#~") + line.mid(2));
    if (lines.isEmpty())
        return std::nullopt;
    return ObsoleteEntryIdentity(lines);
}

QString SimilarityMethodName(SimilarityMethod method)
{
    return method == SimilarityMethod::SoundAlike ? QStringLiteral("soundalike") : QStringLiteral("text");
}

std::optional<SimilarityMethod> SimilarityMethodFromName(QStringView name)
{
    if (name.compare(u"text", Qt::CaseInsensitive) == 0)
        return SimilarityMethod::Text;
    if (name.compare(u"soundalike", Qt::CaseInsensitive) == 0)
        return SimilarityMethod::SoundAlike;
    return std::nullopt;
}

QString MergeCounts::summary() const
{
    return fmt(_("%d kept, %d from another context, %d from obsolete entries, %d similar, %d from compendia, "
                 "%d untranslated, %d obsolete"),
               {kept, otherContext, revived, similar, compendium, untranslated, obsolete});
}

namespace {

// A catalogue the merge reads besides the old translation; a fault in it is named
// with its file and line.
std::unique_ptr<TPoEntryList> LoadCompendium(const QString &fileName)
{
    auto list = std::make_unique<TPoEntryList>();
    int line = 0;
    try {
        line = list->LoadFromFile(fileName);
    } catch (const EDuplicateMsgId &e) {
        throw EDuplicateMsgId(MergeLoadError{e.lineNumber(), fileName, {}}.message() + QLatin1Char('\n') + e.message(),
                              e.lineNumber());
    }
    if (line > 0) {
        QString detail = list->LoadError();
        detail.replace(QLatin1String("\r\n"), QLatin1String(" "));
        throw EInOutError(MergeLoadError{line, fileName, {}}.message() + QLatin1Char('\n') + detail);
    }
    return list;
}

} // namespace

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

    std::vector<std::unique_ptr<TPoEntryList>> compendia;
    for (const QString &file : request.compendiumFiles)
        compendia.push_back(LoadCompendium(file));

    ResultFile result(request);
    Merger merger(request, old);
    for (const auto &compendium : compendia)
        merger.addCompendium(*compendium);
    merger.indexCandidates();
    try {
        merger.mergeTemplate(result.writer());
        if (request.options.ObsoleteTranslations)
            merger.appendObsolete(result.writer());
    } catch (const EInOutError &) {
        rethrowWithFile(result.file());
    }
    result.commit();
    if (request.counts)
        *request.counts = merger.counts();
    if (request.processEndsAfter) {
        leaveToProcessEnd(std::move(catalogue));
        for (auto &compendium : compendia)
            leaveToProcessEnd(std::move(compendium));
    }
    return true;
}

} // namespace lexmint
