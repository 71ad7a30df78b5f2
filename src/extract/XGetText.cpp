#include "extract/XGetText.h"

#include "catalog/PascalFormat.h"
#include "catalog/PoWriter.h"
#include "extract/ConsoleTool.h"
#include "extract/FileMask.h"
#include "extract/FileScan.h"
#include "extract/LikelyIgnore.h"
#include "extract/SourceScanner.h"
#include "platform/Format.h"
#include "platform/OrderedParallelMap.h"
#include "platform/Paths.h"
#include "platform/ProgramFile.h"
#include "platform/SaveFile.h"
#include "platform/Text.h"
#include "platform/VisitedFolders.h"
#include "uitranslate/UiText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>
#include <algorithm>
#include <numeric>

namespace lexmint {

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString PascalFormatFlag = QStringLiteral("object-pascal-format");

QString xgettextName()
{
    return executableFileName(QStringLiteral("xgettext"));
}

// A canonical decimal integer in 32 bits: 42 and -7, not 042, +7 or -0.
bool isCanonicalInteger(QStringView w)
{
    bool ok = false;
    const int value = w.toInt(&ok, 10);
    return ok && QString::number(value) == w;
}

// Lines of a text file: encoding from a byte-order mark, otherwise the ANSI code page.
QStringList loadTextLines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(fmt(_("Cannot open file \"%s\". %s"), {QDir::toNativeSeparators(fileName), file.errorString()}));
    const QByteArray bytes = file.readAll();
    QString text;
    if (auto encoding = QStringConverter::encodingForData(bytes))
        text = QStringDecoder(*encoding).decode(bytes);
    else
        text = decodeCodePage(bytes, CP_ANSI);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return splitLines(text);
}

// The first line of a tool's error output without the tool's name in front of it.
QString toolMessage(const QString &line, const QString &tool)
{
    const qsizetype exe = line.indexOf(QLatin1String("exe:"));
    if (exe >= 0)
        return trimmed(QStringView(line).mid(exe + 4));
    // GNU tools name themselves as they were started, or by their bare name.
    for (const QString &prefix : {tool + QLatin1Char(':'), extractFileName(tool) + QLatin1Char(':'),
                                  fileNameWithoutExt(extractFileName(tool)) + QLatin1Char(':')})
        if (line.startsWith(prefix))
            return trimmed(QStringView(line).mid(prefix.size()));
    return line;
}

} // namespace

// ---- TXGTDomain ----

TPoEntry *TXGTDomain::find(const QString &msgid) const
{
    Item *item = m_msgid.value(msgid);
    return item ? &item->entry : nullptr;
}

TPoEntry &TXGTDomain::add(const QString &msgid, const QString &key)
{
    Item &item = m_items.emplace_back();
    item.key = key;
    item.entry.MsgId = msgid;
    m_msgid.insert(msgid, &item);
    order.push_back(&item);
    return item.entry;
}

void TXGTDomain::SplitByName(const QSet<QString> &sticky)
{
    std::vector<Item *> result;
    result.reserve(order.size());
    for (Item *item : order) {
        // Groups of comment lines, each ended by its reference line.
        struct Group {
            QStringList lines;
            QString name;   // empty for a file:line reference
        };
        std::vector<Group> groups;
        Group current;
        for (const QString &line : std::as_const(item->entry.AutoCommentList)) {
            current.lines.append(line);
            if (line.startsWith(QLatin1String("#: "))) {
                const QString ref = line.mid(3);
                if (!ref.contains(u':'))
                    current.name = ref;
                groups.push_back(std::move(current));
                current = Group();
            }
        }
        QStringList names;
        for (const Group &g : groups)
            if (!g.name.isEmpty() && !names.contains(g.name))
                names.append(g.name);
        if (names.isEmpty() || (names.size() == 1 && !sticky.contains(names.front()))) {
            result.push_back(item);
            continue;
        }
        QStringList rest;
        for (const Group &g : groups)
            if (g.name.isEmpty())
                rest += g.lines;
        for (const QString &name : std::as_const(names)) {
            Item &split = m_items.emplace_back();
            split.key = item->key;
            split.entry = item->entry;
            split.entry.MsgCtxt = name;
            split.entry.AutoCommentList.clear();
            for (const Group &g : groups)
                if (g.name == name && !split.entry.AutoCommentList.contains(g.lines.back()))
                    split.entry.AutoCommentList += g.lines;
            result.push_back(&split);
        }
        if (!rest.isEmpty()) {
            item->entry.AutoCommentList = rest;
            result.push_back(item);
        }
    }
    order = std::move(result);
}

bool IsValidDomainName(QStringView name)
{
    if (name.contains(u"..") || name.contains(u':'))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 32 || isPathDelimiter(c))
            return false;
    return true;
}

// ---- TXGetText ----

TXGetText::TXGetText(const QString &AGenerator) : Generator(AGenerator), m_ansi(std::make_unique<CodePageCodec>(CP_ANSI))
{
}

TXGetText::~TXGetText() = default;

void TXGetText::setIgnoreListFile(const QString &fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    m_markers = loadTextLines(fileName);
}

void TXGetText::AddBaseDirectory(const QString &path)
{
    if (path.isEmpty()) {
        m_baseDirectories.append(QString());
        return;
    }
    m_baseDirectories.append(includeTrailingDelimiter(expandFileName(normalizeDelimiters(path))));
}

void TXGetText::SetExcludeDirs(const QString &AList)
{
    m_excludeDirs.clear();
    for (const QStringView item : QStringView(AList).split(u','))
        if (const QString name = trimmed(item); !name.isEmpty())
            m_excludeDirs.append(name);
}

bool TXGetText::isExcludedDirName(const QString &name) const
{
    for (const QString &excluded : m_excludeDirs)
        if (excluded.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList TXGetText::sortedByName(QStringList names) const
{
    std::vector<QByteArray> keys;
    keys.reserve(size_t(names.size()));
    for (const QString &n : names)
        keys.push_back(m_nameCollator.sortKey(n));
    std::vector<qsizetype> index(size_t(names.size()));
    std::iota(index.begin(), index.end(), 0);
    std::stable_sort(index.begin(), index.end(), [&](qsizetype a, qsizetype b) {
        if (keys[size_t(a)] != keys[size_t(b)])
            return keys[size_t(a)] < keys[size_t(b)];
        return names[a] < names[b];   // names differing in case only: a fixed order
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const qsizetype i : index)
        sorted.append(std::move(names[i]));
    return sorted;
}

void TXGetText::yieldToEvents()
{
    // Often enough for a repaint and a cancel click to get through, seldom enough that a
    // tree of many small files does not spend its time on it. An engine that runs on a
    // thread of its own leaves the window's events to the window's thread.
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->thread() != QThread::currentThread()
        || (m_sinceYield.isValid() && m_sinceYield.nsecsElapsed() < YieldIntervalNs))
        return;
    QCoreApplication::processEvents();
    m_sinceYield.start();
}

QString TXGetText::lastLineRead() const
{
    return m_lastLine;
}

void TXGetText::ReportProgress(const QString &task, const QString &fileName, int lineNumber)
{
    if (OnProgress)
        OnProgress(task, fileName, lineNumber);
}

void TXGetText::ReportWarning(TWarningType kind, const QString &message)
{
    if (OnWarning)
        OnWarning(kind, message, lastLineRead(), m_currentFile, m_lineNumber);
}

QString TXGetText::TemplateFileName(const QString &domain) const
{
    return DestinationPath + domain + QStringLiteral(".po");
}

QString TXGetText::ReferencePath(const QString &fileName) const
{
    if (!m_baseDirectory.isEmpty() && startsWithAsciiCI(fileName, m_baseDirectory))
        return fileName.mid(m_baseDirectory.size());
    // Outside the base directory the whole name is the only reference that leads back
    // to the file.
    return fileName;
}

const TXGTDomain *TXGetText::findDomain(const QString &name) const
{
    const auto it = m_domains.find(name);
    return it == m_domains.end() ? nullptr : it->second.get();
}

QStringList TXGetText::domainNames() const
{
    QStringList names;
    for (const auto &[name, domain] : m_domains)
        names.append(domain->name());
    return names;
}

TXGTDomain &TXGetText::DomainFor(const QString &name)
{
    if (m_lastDomain && m_lastDomain->name() == name)
        return *m_lastDomain;
    auto it = m_domains.find(name);
    if (it == m_domains.end())
        it = m_domains.emplace(name, std::make_unique<TXGTDomain>(name)).first;
    m_lastDomain = it->second.get();
    return *m_lastDomain;
}

QString TXGetText::decodeAnsi(QStringView bytes) const
{
    QByteArray raw(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        raw[i] = char(bytes[i].unicode());
    return m_ansi->decode(raw);
}

QString TXGetText::keyOf(const QString &w) const
{
    const QStringView first = QStringView(w).left(w.indexOf(QLatin1Char('\n')) < 0 ? w.size() : w.indexOf(QLatin1Char('\n')));
    if (first.isEmpty())
        return QStringLiteral("Weird, but happens if the string contains weird ascii chars");
    bool ascii = true;
    for (const QChar c : first)
        if (c.unicode() >= 128) {
            ascii = false;
            break;
        }
    if (ascii)
        return first.toString();
    return m_ansi->decode(m_ansi->encode(first));
}

namespace {

// Carriage returns become line feeds: CR LF one, a lone CR one too, so that words on
// either side of it stay apart.
QString withLineFeeds(const QString &s)
{
    QString out = s;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

} // namespace

void TXGetText::RecordMsgid(const QString &domain, const QString &msgid, const QString &reference,
                            const QString &comment, bool pascalText)
{
    FileScan(*this).RecordMsgid(domain, msgid, reference, comment, pascalText);
}

void TXGetText::StoreMsgid(const QString &domain, const QString &msgid, const QString &w, const QString &reference,
                           const QString &comment, bool pascalFormat)
{
    TXGTDomain &d = DomainFor(domain);
    TPoEntry *entry = d.find(msgid);
    if (!entry)
        entry = &d.add(msgid, keyOf(w));
    // GNU msgfmt checks the directives of such a translation against its msgid.
    if (pascalFormat && entry->Flags.isEmpty())
        entry->Flags.add(PascalFormatFlag);
    if (!comment.isEmpty()) {
        QString lines = comment;
        lines.replace(CrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        for (const QStringView line : QStringView(lines).split(u'\n'))
            entry->AutoCommentList.append(QStringLiteral("#. ") + line.toString());
    }
    QString ref = reference;
    ref.replace(QLatin1Char(' '), QLatin1Char('_'));
    entry->AutoCommentList.append(QStringLiteral("#: ") + ref);
}

void TXGetText::AddCFile(const QString &fullName)
{
    if (m_cFiles.contains(fullName))
        throw EStringListError(fmt(_("%s was found before; it is handed to xgettext once"), {fullName}));
    m_cFiles.add(fullName);
}

// ---- TXGetText::FileScan ----

TXGetText::FileScan::FileScan(TXGetText &engine)
    : defaultDomain(engine.defaultDomain), CodePage(engine.CodePage), KeepCarriageReturns(engine.KeepCarriageReturns),
      LazarusCompatible(engine.LazarusCompatible), CompilerOutputPath(engine.CompilerOutputPath),
      m_cancelled(engine.m_cancelled), m_excludes(engine.m_excludes), m_projectConstants(engine.m_projectConstants),
      m_currentFile(engine.m_currentFile), m_lastLine(engine.m_lastLine),
      m_lineNumber(engine.m_lineNumber), m_engine(engine), m_direct(&engine)
{
}

TXGetText::FileScan::FileScan(const TXGetText &engine, ScanResult &result)
    : defaultDomain(engine.defaultDomain), CodePage(engine.CodePage), KeepCarriageReturns(engine.KeepCarriageReturns),
      LazarusCompatible(engine.LazarusCompatible), CompilerOutputPath(engine.CompilerOutputPath),
      m_cancelled(engine.m_cancelled), m_excludes(engine.m_excludes), m_projectConstants(engine.m_projectConstants),
      m_engine(engine), m_result(&result)
{
}

TXGetText::FileScan::FileScan(const TXGetText &engine, ScanResult &result, const TConstTable &project,
                              QSet<QString> *lookups)
    : defaultDomain(engine.defaultDomain), CodePage(engine.CodePage), KeepCarriageReturns(engine.KeepCarriageReturns),
      LazarusCompatible(engine.LazarusCompatible), CompilerOutputPath(engine.CompilerOutputPath),
      m_cancelled(engine.m_cancelled), m_excludes(engine.m_excludes), m_projectConstants(project),
      m_projectLookups(lookups), m_engine(engine), m_result(&result)
{
}

TXGetText::FileScan::~FileScan()
{
    // The engine's position is the scanner's, as a scan on the engine's thread leaves it.
    if (m_direct) {
        m_direct->m_currentFile = m_currentFile;
        m_direct->m_lastLine = m_lastLine;
        m_direct->m_lineNumber = m_lineNumber;
    }
}

QString TXGetText::FileScan::lastLineRead() const
{
    return m_activeScanner ? m_activeScanner->lastLineRead() : m_lastLine;
}

void TXGetText::FileScan::ReportProgress(const QString &task, const QString &fileName, int lineNumber)
{
    if (m_direct)
        m_direct->ReportProgress(task, fileName, lineNumber);
    else
        m_result->events.emplace_back(ScanResult::Progress{task, fileName, lineNumber});
}

void TXGetText::FileScan::ReportWarning(TWarningType kind, const QString &message)
{
    if (!m_direct)
        m_result->events.emplace_back(ScanResult::Warning{kind, message, lastLineRead(), m_currentFile, m_lineNumber});
    else if (m_direct->OnWarning)
        m_direct->OnWarning(kind, message, lastLineRead(), m_currentFile, m_lineNumber);
}

void TXGetText::FileScan::addCFile(const QString &fullName, const QString &name)
{
    if (m_direct)
        m_direct->AddCFile(fullName);
    else
        m_result->events.emplace_back(ScanResult::CFile{fullName, name});
}

QString TXGetText::FileScan::decodeAnsi(QStringView bytes) const
{
    if (m_direct)
        return m_direct->decodeAnsi(bytes);
    if (!m_ansi)
        m_ansi = std::make_unique<CodePageCodec>(CP_ANSI);
    QByteArray raw(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        raw[i] = char(bytes[i].unicode());
    return m_ansi->decode(raw);
}

void TXGetText::FileScan::yieldToEvents()
{
    if (m_direct)
        m_direct->yieldToEvents();
}

void TXGetText::FileScan::RecordMsgid(const QString &domain, const QString &scanned, const QString &reference,
                                      const QString &comment, bool pascalText)
{
    // Strings that differ only in their line ends are one string in a template that
    // drops carriage returns, so they are made one before they are looked up.
    const QString msgid = !KeepCarriageReturns && scanned.contains(QLatin1Char('\r')) ? withLineFeeds(scanned) : scanned;
    QString w = trimmed(msgid);
    // An empty singular or plural text, also at either end (trimming would hide the
    // separator there).
    if (!w.isEmpty() && msgid.contains(PluralSeparator)) {
        const QString wrapped = PluralSeparator + msgid + PluralSeparator;
        if (wrapped.contains(QString(2, PluralSeparator)))
            throw Exception(_("Illegal msgid_plural value: It containes empty strings"));
    }
    // GNU gettext takes U+0004 for the end of a context: a template holding it is one
    // msgfmt rejects.
    if (msgid.contains(QChar(4))) {
        // Shown in Pascal's notation; a plural's two texts as two quoted strings.
        QString shown = msgid;
        shown.replace(QChar(4), QStringLiteral("#4")).replace(PluralSeparator, QStringLiteral("\", \""));
        ReportWarning(wtGenericWarning,
                      fmt(_("msgid holds the character U+0004, which GNU gettext reads as the end of a context; "
                            "it is left out: \"%s\" (%s)"),
                          {shown, reference}));
        return;
    }
    if (!m_engine.AllowNonAscii) {
        for (const QChar c : w)
            if (c.unicode() > 127) {
                ReportWarning(wtNonAscii, fmt(_("msgid contains non-ascii characters: \"%s\""), {w}));
                return;
            }
    }
    w.remove(QLatin1Char('\r'));
    if (w.isEmpty() || isCanonicalInteger(w))
        return;
    // A domain names a file in the destination folder; a name from a source must not
    // lead anywhere else.
    if (!IsValidDomainName(domain)) {
        ReportWarning(wtExtendedDirectiveError, fmt(_("Invalid text domain name: \"%s\""), {domain}));
        return;
    }
    // GNU msgfmt checks the directives of such a translation against its msgid.
    const bool pascalFormat = pascalText && HasPascalFormatDirectives(msgid);
    if (m_direct)
        m_direct->StoreMsgid(domain, msgid, w, reference, comment, pascalFormat);
    else
        m_result->events.emplace_back(ScanResult::Record{domain, msgid, w, reference, comment, pascalFormat});
}

// ---- the run ----

// Where the walk over the file masks of one base directory stands. Masks are taken in
// their sorted order, the directories of a mask in sorted order, and the files of a
// directory in sorted order; a directory's files are listed when the walk reaches it.
// Each directory is read once for all masks: reading a large tree costs about as much
// as scanning a part of it on every core.
struct TXGetText::Walk {
    Walk(QStringList masks_, bool noWildcards_) : masks(std::move(masks_)), noWildcards(noWildcards_) {}

    struct Listing {
        QStringList subdirs;   // plain names, in the order the system gives them
        QStringList files;     // plain names, sorted
    };

    QStringList masks;
    bool noWildcards;    // each mask is one file name
    qsizetype mask = 0;
    QStringList dirs;
    qsizetype dir = 0;
    QString pattern;
    QStringList files;   // full names
    qsizetype file = 0;
    QHash<QString, Listing> listings;
    QHash<QString, QStringList> trees;   // a first directory and those below it, sorted

    const Listing &listing(const TXGetText &engine, const QString &dir);
    // Back to the first file, with the folders read so far kept.
    void rewind()
    {
        mask = 0;
        dirs.clear();
        dir = 0;
        pattern.clear();
        files.clear();
        file = 0;
    }
    // Reads a directory; reads the engine only.
    static Listing read(const TXGetText &engine, const QString &dir);
};

bool TXGetText::Execute()
{
    m_cancelled = false;
    m_failure = Failure::None;
    m_proposedIgnores.reset();
    const QString current = includeTrailingDelimiter(QDir::currentPath());
    if (m_baseDirectories.isEmpty())
        m_baseDirectories.append(current);
    if (DestinationPath.isEmpty())
        DestinationPath = current;
    // The tool runs in another folder than ours, so every path handed on is absolute.
    DestinationPath = includeTrailingDelimiter(expandFileName(normalizeDelimiters(DestinationPath)));
    if (!IsValidDomainName(defaultDomain))
        throw Exception(fmt(_("Invalid text domain name: \"%s\""), {defaultDomain}));

    LoadIgnoreCatalogue();
    std::vector<Walk> walks;
    walks.reserve(size_t(m_baseDirectories.size()));
    for (qsizetype i = 0; i < m_baseDirectories.size(); ++i)
        walks.emplace_back(filemasks.items(), NoWildcards);
    CollectProjectConstants(walks);
    if (m_cancelled)
        return false;

    for (qsizetype i = 0; i < m_baseDirectories.size(); ++i) {
        m_baseDirectory = m_baseDirectories.at(i);
        ReadExcludeFile();
        ScanWalk(walks[size_t(i)]);
        if (m_cancelled)
            break;
    }
    if (m_cancelled)
        return false;

    if (LazarusCompatible)
        for (const auto &[name, domain] : m_domains)
            domain->SplitByName(TemplateContexts(domain->name()));

    m_addedIgnores = 0;
    HandleIgnores();
    if (UpdateIgnore && !m_ignoreLoadFailed) {
        m_ignore.SaveToFile(DestinationPath + QStringLiteral("ignore.po"), true);
        m_proposedIgnores = m_addedIgnores;
    }

    for (const auto &[name, domain] : m_domains) {
        if (m_cancelled)
            return false;
        if (!WriteDomainTemplate(*domain)) {
            if (!m_cancelled)
                m_failure = Failure::OverwriteDeclined;
            return false;
        }
    }
    if (m_cFiles.isEmpty())
        return true;
    const bool ok = RunCStep();
    if (!ok)
        m_failure = Failure::CStepFailed;
    return ok;
}

void TXGetText::LoadIgnoreCatalogue()
{
    QString source = DestinationPath + QStringLiteral("ignore.po");
    if (!IgnoreCatalogueSource.isEmpty() && !QFileInfo::exists(source))
        source = IgnoreCatalogueSource;
    if (!QFileInfo::exists(source))
        return;
    m_currentFile = source;
    m_lastLine.clear();
    m_lineNumber = 0;
    try {
        const int line = m_ignore.LoadFromFile(source);
        if (line != 0) {
            m_ignoreLoadFailed = true;
            m_lineNumber = line;
            ReportWarning(wtSyntaxError, fmt(_("Error in line %d of file \"%s\""), {line, source}));
        }
    } catch (const EInOutError &) {
        throw;
    } catch (const EDuplicateMsgId &e) {
        // The entries read so far still serve; saving would lose the rest.
        m_ignoreLoadFailed = true;
        m_lineNumber = e.lineNumber();
        ReportWarning(wtSyntaxError, e.message());
    } catch (const Exception &e) {
        m_ignoreLoadFailed = true;
        ReportWarning(wtSyntaxError, e.message());
    }
    m_currentFile.clear();
    m_lineNumber = 0;
}

void TXGetText::ReadExcludeFile()
{
    m_excludes.Clear();
    m_excludes.SetBaseDirectory(m_baseDirectory);
    const QString name = expandFileName(m_baseDirectory.isEmpty() ? QString::fromUtf16(ExcludeFileName)
                                                                  : m_baseDirectory + QString::fromUtf16(ExcludeFileName));
    if (!QFileInfo(name).isFile())
        return;
    ReportProgress(fmt(_("Read exclude file: %s"), {name}), name, 0);
    const auto warn = [this, &name](const QString &message, const QString &line, int lineNumber) {
        if (OnWarning)
            OnWarning(wtExcludeFile, message, line, name, lineNumber);
    };
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        // Rules that cannot be read are no reason to stop: the run goes on without them.
        warn(fmt(_("Cannot open file \"%s\". %s"), {QDir::toNativeSeparators(name), file.errorString()}), QString(), 0);
        return;
    }
    ReadExcludeRules(m_excludes, file.readAll(), warn);
}

void TXGetText::CollectProjectConstants(std::vector<Walk> &walks)
{
    m_projectConstants.clear();
    // The exclusion rules are not read here: an excluded unit's constants still hold
    // their values for the units that use them. The folders read are kept for the scan.
    //
    // A unit's constants may be built from those of the units before it, so each file is
    // to see the table as the files before it left it. A worker reads a file against an
    // empty table and notes each name it looked up there; when the table, as the files
    // before it left it, holds none of them, every lookup had the same answer and so has
    // the file's result. Otherwise the file is read again here, against the table.
    const int jobs = scanJobs();
    const TConstTable noConstants;
    if (jobs > 1)
        (void)_("Reading %s");   // the user-interface language, chosen before a worker looks a text up
    for (qsizetype i = 0; i < m_baseDirectories.size(); ++i) {
        m_baseDirectory = m_baseDirectories.at(i);
        Walk &walk = walks[size_t(i)];
        const auto collectHere = [this](const QString &name) {
            TConstTable constants;
            {
                FileScan scan(*this);
                CollectConstants(scan, name, constants);
            }
            m_lineNumber = 0;
            m_lastLine.clear();
            AddProjectConstants(constants);
        };
        if (jobs <= 1) {
            while (const std::optional<QString> name = nextFile(walk)) {
                collectHere(*name);
                if (m_cancelled)
                    return;
            }
        } else {
            OrderedParallelMap<QString, ScanResult> pool(jobs, 32 * jobs);
            pool.run([&] { return nextFile(walk); },
                     [this, &noConstants](const QString &name) {
                         ScanResult result;
                         FileScan scan(*this, result, noConstants, &result.projectLookups);
                         try {
                             CollectConstants(scan, name, result.constants);
                         } catch (...) {
                             result.error = std::current_exception();
                         }
                         return result;
                     },
                     [&](QString &name, ScanResult &result) {
                         const bool dependent = std::any_of(
                             result.projectLookups.cbegin(), result.projectLookups.cend(),
                             [this](const QString &n) { return m_projectConstants.contains(n); });
                         if (dependent) {
                             collectHere(name);
                         } else {
                             if (!Replay(result))
                                 return false;
                             AddProjectConstants(result.constants);
                         }
                         return !m_cancelled;
                     });
        }
        if (m_cancelled)
            return;
        walk.rewind();
    }
}

void TXGetText::AddProjectConstants(const TConstTable &constants)
{
    for (auto it = constants.constBegin(); it != constants.constEnd(); ++it) {
        const auto known = m_projectConstants.find(it.key());
        if (known == m_projectConstants.end())
            m_projectConstants.insert(it.key(), it.value());
        else if (known->value != it->value || known->missing != it->missing)
            *known = TConst{known->name, QString(), known->name};
    }
}

void TXGetText::ScanMaskInTree(const QString &mask)
{
    Walk walk{{mask}, false};
    ScanWalk(walk);
}

const TXGetText::Walk::Listing &TXGetText::Walk::listing(const TXGetText &engine, const QString &dir)
{
    auto it = listings.find(dir);
    if (it == listings.end())
        it = listings.insert(dir, read(engine, dir));
    return *it;
}

TXGetText::Walk::Listing TXGetText::Walk::read(const TXGetText &engine, const QString &dir)
{
    Listing l;
    QStringList files;
    const QFileInfoList entries = QDir(dir).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir())
            l.subdirs.append(entry.fileName());
        else
            files.append(entry.fileName());
    }
    // Sorted once, filtered by each mask: the order of the names a mask keeps is the same.
    l.files = engine.sortedByName(files);
    return l;
}

QStringList TXGetText::maskDirectories(Walk &walk, const QString &mask, QString &pattern)
{
    const QString normalized = normalizeDelimiters(mask);
    const QString full = expandFileName(isAbsolutePath(normalized) ? normalized : m_baseDirectory + normalized);
    const QString firstDir = extractFilePath(full);
    pattern = extractFileName(full);
    if (!Recurse)
        return {firstDir};
    if (const auto known = walk.trees.constFind(firstDir); known != walk.trees.constEnd())
        return *known;

    // The directories are read on the workers and taken in the order of a walk by one
    // thread, which decides which of two ways into one directory (links) is kept.
    QStringList dirs{firstDir};
    VisitedFolders visited;
    visited.enter(firstDir);
    qsizetype queued = 0;
    OrderedParallelMap<QString, Walk::Listing> readers(scanJobs());
    readers.run(
        [&]() -> std::optional<QString> {
            if (queued >= dirs.size() || m_cancelled)
                return std::nullopt;
            return dirs.at(queued++);
        },
        [this](const QString &dir) { return Walk::read(*this, dir); },
        [&](QString &dir, Walk::Listing &listing) {
            for (const QString &name : std::as_const(listing.subdirs)) {
                if (m_cancelled)
                    break;
                if (isExcludedDirName(name))
                    continue;
                const QString sub = dir + name + PathDelim;
                if (visited.enter(sub))
                    dirs.append(sub);
            }
            walk.listings.insert(dir, std::move(listing));
            yieldToEvents();
            return !m_cancelled;
        });
    dirs = sortedByName(dirs);
    // A cancelled walk is no tree to reuse.
    if (!m_cancelled)
        walk.trees.insert(firstDir, dirs);
    return dirs;
}

std::optional<QString> TXGetText::nextFile(Walk &w)
{
    for (;;) {
        if (m_cancelled)
            return std::nullopt;
        if (w.file < w.files.size())
            return w.files.at(w.file++);
        if (w.dir < w.dirs.size()) {
            const QString &dir = w.dirs.at(w.dir++);
            w.files.clear();
            for (const QString &name : w.listing(*this, dir).files)
                if (MatchesMask(name, w.pattern))
                    w.files.append(dir + name);
            w.file = 0;
            continue;
        }
        if (w.mask >= w.masks.size())
            return std::nullopt;
        const QString &mask = w.masks.at(w.mask++);
        w.files.clear();
        w.file = 0;
        w.dirs.clear();
        w.dir = 0;
        if (w.noWildcards)
            return mask;
        w.dirs = maskDirectories(w, mask, w.pattern);
    }
}

int TXGetText::scanJobs() const
{
    return Jobs > 0 ? Jobs : DefaultJobCount();
}

void TXGetText::ScanWalk(Walk &walk)
{
    const int jobs = scanJobs();
    if (jobs <= 1) {
        while (const std::optional<QString> name = nextFile(walk)) {
            ScanFile(*name);
            if (m_cancelled)
                return;
        }
        return;
    }
    // The user-interface language is chosen on the first lookup of a text: here, before
    // a worker looks one up.
    (void)_("Reading %s");
    // A file's result is small beside the file (the strings found in it), so the window
    // ahead of the file taken next is wide: a long file there holds up no worker.
    OrderedParallelMap<QString, ScanResult> pool(jobs, 32 * jobs);
    pool.run([&] { return nextFile(walk); },
             [this](const QString &name) {
                 ScanResult result;
                 FileScan scan(*this, result);
                 try {
                     ScanFile(scan, name);
                 } catch (...) {
                     result.error = std::current_exception();
                 }
                 return result;
             },
             [this](QString &, ScanResult &result) { return Replay(result) && !m_cancelled; });
}

bool TXGetText::Replay(ScanResult &result)
{
    for (ScanResult::Event &event : result.events) {
        if (auto *p = std::get_if<ScanResult::Record>(&event)) {
            StoreMsgid(p->domain, p->msgid, p->trimmed, p->reference, p->comment, p->pascalFormat);
        } else if (auto *p = std::get_if<ScanResult::Progress>(&event)) {
            ReportProgress(p->task, p->fileName, p->lineNumber);
        } else if (auto *p = std::get_if<ScanResult::Warning>(&event)) {
            if (OnWarning)
                OnWarning(p->kind, p->message, p->line, p->fileName, p->lineNumber);
        } else if (auto *p = std::get_if<ScanResult::CFile>(&event)) {
            try {
                AddCFile(p->fullName);
            } catch (const Exception &e) {
                if (OnWarning)
                    OnWarning(wtUnexpectedException, QStringLiteral("Exception ") + e.className() + CrLf + e.message(),
                              QString(), p->name, 0);
            }
        }
        // Nothing is recorded after a cancel, as a scan on this thread stops there.
        if (m_cancelled)
            return false;
    }
    if (result.error)
        std::rethrow_exception(result.error);
    return true;
}

void TXGetText::ScanFile(const QString &name)
{
    FileScan scan(*this);
    ScanFile(scan, name);
}

void TXGetText::ScanFile(FileScan &scan, const QString &name) const
{
    scan.m_currentFile = name;
    scan.m_lineNumber = 0;
    scan.m_lastLine.clear();

    const QString normalized = normalizeDelimiters(name);
    const QString full = isAbsolutePath(normalized) ? normalized : m_baseDirectory + normalized;
    if (m_excludes.ExcludeDirectory(extractFilePath(full)) || m_excludes.ExcludeFormFile(full)) {
        scan.m_currentFile.clear();
        return;
    }
    if (!QFileInfo::exists(full)) {
        scan.ReportWarning(wtUnexpectedException, fmt(_("File not found: %s"), {name}));
        scan.m_currentFile.clear();
        return;
    }

    const QString ext = asciiUpper(extractFileExt(full));
    try {
        if (ext == QLatin1String(".C") || ext == QLatin1String(".CPP")) {
            scan.addCFile(full, name);
        } else {
            scan.ReportProgress(fmt(_("Reading %s"), {full}), full, 0);
            if (ext == QLatin1String(".DFM") || ext == QLatin1String(".LFM") || ext == QLatin1String(".XFM")) {
                ScanFormFile(scan, full);
            } else if (ext == QLatin1String(".RC")) {
                ScanRcFile(scan, full);
            } else if (ext == QLatin1String(".PAS") || ext == QLatin1String(".LPR") || ext == QLatin1String(".DPR")
                       || ext == QLatin1String(".INC")) {
                ScanPascalFile(scan, full);
            } else {
                scan.ReportWarning(wtParameterError,
                                   fmt(_("Unknown file extension \"%s\": the file is read as Pascal source"),
                                       {extractFileExt(full)}));
                ScanPascalFile(scan, full);
            }
        }
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        scan.ReportWarning(wtUnexpectedException, QStringLiteral("Exception ") + e.className() + CrLf + e.message());
    } catch (const std::bad_alloc &) {
        scan.ReportWarning(wtUnexpectedException,
                           QStringLiteral("Exception EOutOfMemory") + CrLf + _("Out of memory while scanning the file"));
    }
    scan.m_currentFile.clear();
}

void TXGetText::HandleIgnores()
{
    TXGTDomain &domain = DomainFor(defaultDomain);
    if (UpdateIgnore && !m_ignore.IsEntry(QString())) {
        // A catalogue without a header gets the one that tells PO editors and the gettext
        // tools its encoding. (One that holds a header and nothing else, as a run that
        // found nothing to ignore leaves it, keeps its own.)
        TPoEntry header;
        header.MsgStr = QStringLiteral("MIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\n"
                                       "Content-Transfer-Encoding: 8bit\n");
        m_ignore.AddEntry(header);
    }
    if (UpdateIgnore) {
        for (const TXGTDomain::Item *item : domain.order) {
            if (TPoEntry *known = m_ignore.FindEntry(item->entry.MsgId)) {
                known->AutoCommentList = item->entry.AutoCommentList;
                continue;
            }
            TPoEntry copy = item->entry;
            if (!LooksLikeText(copy, m_markers, m_baseDirectories)) {
                m_ignore.AddEntry(copy);
                ++m_addedIgnores;
            }
        }
    }
    if (UseIgnoreFile) {
        std::erase_if(domain.order,
                      [this](const TXGTDomain::Item *item) { return m_ignore.IsEntry(item->entry.MsgId); });
    }
}

QSet<QString> TXGetText::TemplateContexts(const QString &domain) const
{
    QSet<QString> contexts;
    const QString file = TemplateFileName(domain);
    if (!QFileInfo(file).isFile())
        return contexts;
    TPoEntryList old;
    try {
        old.LoadFromFile(file);
    } catch (const Exception &) {
        // What could be read still tells its contexts.
    }
    for (const TPoEntry *e : old.Select([](const TPoEntry &e) { return e.HasMsgCtxt(); }, TPoEntryList::Order::Added))
        contexts.insert(e->MsgCtxt);
    return contexts;
}

bool TXGetText::WriteDomainTemplate(TXGTDomain &domain)
{
    const QString file = TemplateFileName(domain.name());
    if (OnOverwrite && QFileInfo::exists(file)) {
        bool overwrite = true;
        OnOverwrite(*this, file, overwrite);
        if (!overwrite) {
            ReportProgress(fmt(_("Overwrite %s aborted"), {file}), file, 0);
            return false;
        }
    }
    ReportProgress(fmt(_("Writing %s"), {file}), file, 0);
    // A cancel let through by the progress report: this template stays as it was.
    if (m_cancelled)
        return false;

    SaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw EFCreateError(out.errorMessage());
    if (OrderbyMsgid) {
        std::vector<std::pair<QByteArray, TXGTDomain::Item *>> keyed;
        keyed.reserve(domain.order.size());
        for (TXGTDomain::Item *item : domain.order)
            keyed.emplace_back(m_nameCollator.sortKey(item->key), item);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i)
            domain.order[i] = keyed[i].second;
    }
    try {
        WriteNewPoHeader(out, Generator, ProjectId);
        PoEntryWriter writer(out);
        for (const TXGTDomain::Item *item : domain.order)
            writer.write(item->entry, true);
        writer.flush();
    } catch (const EInOutError &) {
        rethrowWithFile(out);
    }
    if (!out.commit())
        throw EInOutError(out.errorMessage());
    return true;
}

// ---- C and C++ files through GNU xgettext ----

QString TXGetText::XGetTextTool() const
{
    if (!ExePath.isEmpty() && isAbsolutePath(ExePath)) {
        const QFileInfo own(includeTrailingDelimiter(normalizeDelimiters(ExePath)) + xgettextName());
        if (own.isFile() && own.isExecutable())
            return own.absoluteFilePath();
    }
    return FindTool(QStringLiteral("xgettext"));
}

bool TXGetText::RunCStep()
{
    ReportProgress(_("Extract strings from C/CPP files:"), QString(), 0);
    const QString templateFile = TemplateFileName(defaultDomain);
    QStringList block;
    const bool found = SaveHeaderBlock(templateFile, block);
    m_lastLine.clear();
    m_lineNumber = 0;

    bool result = false;
    const QString tool = XGetTextTool();
    if (!tool.isEmpty()) {
        for (const QString &file : m_cFiles)
            ScanCFile(tool, file);
        result = found;
    } else {
        ReportWarning(wtNotImplemented, _("xgettext not found!"));
    }
    if (result)
        RestoreHeaderBlock(templateFile, block);
    ReportProgress(fmt(_("Updating %s"), {templateFile}), templateFile, 0);
    return result;
}

bool TXGetText::SaveHeaderBlock(const QString &templateFile, QStringList &block)
{
    block.clear();
    QFile file(templateFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(fmt(_("Cannot open file \"%s\". %s"), {QDir::toNativeSeparators(templateFile), file.errorString()}));
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (trimmed(line).isEmpty())
            // What follows the final line feed is no line of the file.
            return i + 1 < lines.size() || !lines[i].isEmpty();
        block.append(line);
    }
    return false;
}

void TXGetText::RestoreHeaderBlock(const QString &templateFile, const QStringList &block)
{
    QFile in(templateFile);
    if (!in.open(QIODevice::ReadOnly))
        throw EFOpenError(fmt(_("Cannot open file \"%s\". %s"), {QDir::toNativeSeparators(templateFile), in.errorString()}));
    QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    in.close();
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!lines.isEmpty() && !trimmed(lines.first()).isEmpty())
        lines.removeFirst();
    lines = block + lines;

    SaveFile out(templateFile);
    if (!out.open(QIODevice::WriteOnly))
        throw EFCreateError(out.errorMessage());
    try {
        for (const QString &line : std::as_const(lines))
            WriteLine(out, line);
    } catch (const EInOutError &) {
        rethrowWithFile(out);
    }
    if (!out.commit())
        throw EInOutError(out.errorMessage());
}

void TXGetText::ScanCFile(const QString &tool, const QString &file)
{
    m_currentFile = file;
    ReportProgress(fmt(_("Reading %s"), {file}), file, 0);

    // The tool runs in the base directory the file was found under, so that its
    // references read as those of the other sources, wherever the templates go.
    QString folder = DestinationPath;
    for (const QString &base : std::as_const(m_baseDirectories))
        if (!base.isEmpty() && startsWithAsciiCI(file, base)) {
            folder = base;
            break;
        }
    const QString source = startsWithAsciiCI(file, folder) ? file.mid(folder.size()) : file;

    QStringList args{QStringLiteral("--keyword=_"), QStringLiteral("-n"), QStringLiteral("-j"), QStringLiteral("-o"),
                     TemplateFileName(defaultDomain)};
    if (CodePage == 1252)
        args << QStringLiteral("--from-code=ISO-8859-1");
    else if (CodePage == CP_UTF8)
        args << QStringLiteral("--from-code=UTF-8");
    appendFileArguments(args, {source});

    QStringList output;
    const int result = RunConsoleTool(tool, args, folder, &output);
    if (result > 0) {
        const QString message =
            output.isEmpty() ? tool + QStringLiteral(": ") + _("Error on execution") : toolMessage(output.first(), tool);
        ReportWarning(wtSyntaxError, message);
    } else if (result < 0) {
        ReportWarning(wtUnexpectedException, tool + QStringLiteral(": ") + SystemErrorText(-result));
    }
    m_currentFile.clear();
}

} // namespace lexmint
