#pragma once
// The extraction engine: walks a project's base directories, hands every source file to
// the scanner that fits it (Pascal sources and resource scripts here, form files in the
// form scanner, C and C++ files to GNU xgettext), collects the strings into text
// domains and writes one template per domain.
//
// One object serves one run: construct it, set the public fields, call Execute once,
// destroy it. Progress, warnings and the overwrite question go out through the three
// callbacks; the engine shows nothing itself. Cancel() may be called re-entrantly from
// inside a callback (a button handler reached through event processing), or from any
// other thread, and stops the run at the next check.
//
// The files are scanned on Jobs worker threads, each file on its own; what the scans
// find and report is taken in the order of a walk by one thread, so templates, warnings
// and the ignore catalogue do not depend on the number of threads. The callbacks are
// called on the thread that called Execute, and only there.

#include "catalog/PoEntry.h"
#include "catalog/PoEntryList.h"
#include "extract/SortedStrings.h"
#include "extract/XExcludes.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "platform/Errors.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace lexmint {

class TXGetText;

enum TWarningType {
    wtGenericWarning,
    wtUnexpectedException,
    wtConstantReplaced,
    wtSyntaxError,
    wtParameterError,
    wtExtendedDirectiveError,
    wtNonAscii,
    wtNotImplemented,
    wtExcludeFile,
};

using TOnProgress = std::function<void(const QString &CurrentTask, const QString &CurrentFileName, int LineNumber)>;
using TOnWarning = std::function<void(TWarningType WarningType, const QString &Msg, const QString &Line,
                                      const QString &Filename, int LineNumber)>;
using TOnOverwrite = std::function<void(TXGetText &sender, const QString &aFileName, bool &Overwrite)>;

// A second C or C++ file of the same name met while scanning.
LEXMINT_EXCEPTION(EStringListError, Exception);

// The entries of one text domain, owned by the domain, in the order of first discovery.
class TXGTDomain {
public:
    struct Item {
        QString key;     // first line of the trimmed msgid in the ANSI code page; sorts the template
        TPoEntry entry;
    };

    explicit TXGTDomain(QString name) : m_name(std::move(name)) {}
    TXGTDomain(const TXGTDomain &) = delete;
    TXGTDomain &operator=(const TXGTDomain &) = delete;

    const QString &name() const { return m_name; }
    // The entry whose msgid is exactly msgid, or nullptr.
    TPoEntry *find(const QString &msgid) const;
    // Adds a new entry with that msgid under key; the msgid must not be present yet.
    TPoEntry &add(const QString &msgid, const QString &key);
    // Gives every entry found under more than one name (reference without a line
    // number) one entry per name with the name as msgctxt, in its place; so too an entry
    // of one name in sticky. Entries made so are not found by find().
    void SplitByName(const QSet<QString> &sticky);

    // The entries to be written, in order of first discovery unless sorted. The domain
    // keeps owning entries removed from it.
    std::vector<Item *> order;

private:
    QString m_name;
    std::deque<Item> m_items;   // stable addresses
    QHash<QString, Item *> m_msgid;
};

// A named constant of the Pascal scanner: its name as defined and its value; missing
// names the first identifier whose value the definition could not take in.
struct TConst {
    QString name;
    QString value;
    QString missing;
};
// Constants by upper-cased name.
using TConstTable = QHash<QString, TConst>;

// The text of one source line as the Pascal scanner consumes it: text() is what is
// left; consuming from the front only moves a position, so no copy is made.
class TCodeLine {
public:
    QStringView text() const { return QStringView(m_s).mid(m_p); }
    qsizetype size() const { return m_s.size() - m_p; }
    bool isEmpty() const { return m_p >= m_s.size(); }
    QChar at(qsizetype i) const { return m_s.at(m_p + i); }
    bool startsWith(QChar c) const { return !isEmpty() && m_s.at(m_p) == c; }
    void skip(qsizetype n) { m_p = qMin(m_p + n, m_s.size()); }
    void trimLeft();
    void trim();
    void clear() { m_s.resize(0); m_p = 0; }
    void set(QStringView s);
    // The whole buffer, for edits in place (positions relative to text()).
    void removeAt(qsizetype i, qsizetype n) { m_s.remove(m_p + i, n); }
    void truncateAt(qsizetype i) { m_s.truncate(m_p + i); }
    QString toString() const { return text().toString(); }

private:
    QString m_s;
    qsizetype m_p = 0;
};

// Reads terms (literals, character codes, known identifiers and constants, joined by
// "+") from the front of line and returns their concatenation; line keeps the rest.
// mode: 0 code, 1 const section, 2 resourcestring section (an unknown identifier ends
// the expression in mode 1 and is skipped otherwise; unknown, when given, is told its
// name as written, and so is the identifier a constant's value lacks where that
// constant is used). Throws EConvertError for a "#" without digits.
// Identifiers not in constants are looked up in project, when given: the constants of
// the project's other units; projectLookups, when given, is told each name looked up there.
QString ReadStringExpression(TCodeLine &line, const TConstTable &constants, int mode,
                             const std::function<void(QStringView)> &unknown = {},
                             const TConstTable *project = nullptr, QSet<QString> *projectLookups = nullptr);

// A text domain name that can be used as the file name of a template in the
// destination folder: no folder parts, no drive, no control characters.
bool IsValidDomainName(QStringView name);

class TXGetText {
public:
    explicit TXGetText(const QString &AGenerator);
    ~TXGetText();
    TXGetText(const TXGetText &) = delete;
    TXGetText &operator=(const TXGetText &) = delete;

    // Settings, set between construction and Execute.
    QString ProjectId;
    QString Generator;
    QString ExePath;           // folder searched first for xgettext
    QString DestinationPath;   // receives the templates and ignore.po; empty: current folder
    QString defaultDomain = QStringLiteral("default");
    TSortedStrings filemasks{TSortedStrings::Duplicates::Ignore};
    bool NoWildcards = false;
    bool Recurse = false;
    int CodePage = 0;          // 0 (ANSI), 1252 or 65001
    bool AllowNonAscii = false;
    bool OrderbyMsgid = false;
    bool UpdateIgnore = false;
    bool UseIgnoreFile = false;
    // Carriage returns stay in the msgids (written as \r) for programs that look their
    // strings up byte for byte; otherwise each CR LF and each lone CR becomes a line feed.
    bool KeepCarriageReturns = false;
    // The Free Pascal compiler's unit output folder: a unit's resource strings are taken
    // from its .rsj file there when that is newer than the unit. Empty: not looked for.
    QString CompilerOutputPath;
    // Templates as the Lazarus tools write them: a resource string refers to
    // unit.identifier, a form string to its form path (form class, object, property, in
    // lower case), and a msgid found under several such names is one entry per name, each with
    // the name as its msgctxt (so is one whose name had a msgctxt in the template being
    // replaced).
    bool LazarusCompatible = false;
    // Threads that scan files: 0 one per processor; 1 scans on the caller's thread alone.
    int Jobs = 0;
    // Where the ignore catalogue is read from when it is not DestinationPath + "ignore.po"
    // (a run that writes into another folder still honours the project's catalogue).
    QString IgnoreCatalogueSource;
    TOnProgress OnProgress;
    TOnWarning OnWarning;
    TOnOverwrite OnOverwrite;

    // Writes the property IgnoreListFile: the unrenamed-component marker file, loaded at
    // once as lines; an empty name or one of no existing file changes nothing.
    void setIgnoreListFile(const QString &fileName);
    const std::optional<QStringList> &ignoreMarkers() const { return m_markers; }

    void AddBaseDirectory(const QString &path);
    void SetExcludeDirs(const QString &AList);

    bool Execute();
    void Cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled.load(); }
    // Why the last Execute returned false without a cancel.
    enum class Failure { None, OverwriteDeclined, CStepFailed };
    Failure failure() const { return m_failure; }
    // How many entries the likely-ignore detector added to the ignore catalogue in the
    // last run, once the catalogue has been saved; empty when it was not saved.
    std::optional<int> proposedIgnores() const { return m_proposedIgnores; }

    void HandleIgnores();

    // Used by the scanners. A Pascal text (pascalText) that holds Format() directives is
    // flagged object-pascal-format.
    void RecordMsgid(const QString &domain, const QString &msgid, const QString &reference, const QString &comment,
                     bool pascalText = false);
    TXGTDomain &DomainFor(const QString &name);
    QString ReferencePath(const QString &fileName) const;
    void ReportProgress(const QString &task, const QString &fileName, int lineNumber);
    void ReportWarning(TWarningType kind, const QString &message);
    QString TemplateFileName(const QString &domain) const;

    void ScanMaskInTree(const QString &mask);
    void ScanFile(const QString &name);
    void ScanPascalFile(const QString &fileName);
    void ScanRcFile(const QString &fileName);
    void ScanFormFile(const QString &fileName);
    bool WriteDomainTemplate(TXGTDomain &domain);
    // The contexts of the template a run is about to replace.
    QSet<QString> TemplateContexts(const QString &domain) const;

    // Inspection (tests, the workbench).
    const TPoEntryList &ignoreCatalogue() const { return m_ignore; }
    const TXGTDomain *findDomain(const QString &name) const;
    QStringList domainNames() const;
    const QString &currentBaseDirectory() const { return m_baseDirectory; }
    const TXExcludes &excludes() const { return m_excludes; }

private:
    class FileScan;
    class SourceScanner;
    class PascalScanner;
    class RcScanner;
    class FormScanner;
    friend class FileScan;
    friend class SourceScanner;
    friend class PascalScanner;
    friend class RcScanner;
    friend class FormScanner;
    struct Walk;

    // One file as ScanFile scans it, reporting through scan; reads the engine only.
    void ScanFile(FileScan &scan, const QString &name) const;
    void ScanPascalFile(FileScan &scan, const QString &fileName) const;
    void ScanRcFile(FileScan &scan, const QString &fileName) const;
    void ScanFormFile(FileScan &scan, const QString &fileName) const;
    // Scans the files of the walk, on the worker threads when there are several, and
    // takes what they found in the walk's order.
    void ScanWalk(Walk &walk);
    std::optional<QString> nextFile(Walk &walk);
    int scanJobs() const;
    QStringList maskDirectories(Walk &walk, const QString &mask, QString &pattern);
    // What a scan on a worker found and reported, for Replay.
    struct ScanResult;
    // Takes the events of a file scanned on a worker; false when a cancel came meanwhile.
    bool Replay(ScanResult &result);
    void StoreMsgid(const QString &domain, const QString &msgid, const QString &w, const QString &reference,
                    const QString &comment, bool pascalFormat);
    void AddCFile(const QString &fullName);

    void ReadExcludeFile();
    // The first pass: the string constants and resource strings of every Pascal file
    // the run will scan, so that a unit's strings built from another unit's constants
    // get their values. Each file is read on its own (on the workers when there are
    // several); the tables are joined in file order. The walks, one per base directory,
    // keep the folders they read for the scan that follows.
    void CollectProjectConstants(std::vector<Walk> &walks);
    // One file's constants, as the first pass reads them; reads the engine only.
    void CollectConstants(FileScan &scan, const QString &name, TConstTable &constants) const;
    void AddProjectConstants(const TConstTable &constants);
    void LoadIgnoreCatalogue();
    bool RunCStep();
    bool SaveHeaderBlock(const QString &templateFile, QStringList &block);
    void RestoreHeaderBlock(const QString &templateFile, const QStringList &block);
    void ScanCFile(const QString &tool, const QString &file);
    QString XGetTextTool() const;
    bool isExcludedDirName(const QString &name) const;
    QStringList sortedByName(QStringList names) const;
    void yieldToEvents();
    QString lastLineRead() const;
    QString keyOf(const QString &w) const;
    // Bytes (characters 0..255) decoded from the ANSI code page.
    QString decodeAnsi(QStringView bytes) const;

    // Domains by case-insensitive name; the first spelling names the file.
    Collator m_nameCollator{Collator::Case::Insensitive};
    struct DomainOrder {
        const Collator *collator;
        bool operator()(const QString &a, const QString &b) const { return collator->compare(a, b) < 0; }
    };
    std::map<QString, std::unique_ptr<TXGTDomain>, DomainOrder> m_domains{DomainOrder{&m_nameCollator}};
    TXGTDomain *m_lastDomain = nullptr;
    std::unique_ptr<CodePageCodec> m_ansi;

    // Upper-cased name to value, of all units; read-only while the files are scanned. A
    // name defined with different values in several units names itself as missing.
    TConstTable m_projectConstants;

    TPoEntryList m_ignore;
    bool m_ignoreLoadFailed = false;
    int m_addedIgnores = 0;
    std::optional<int> m_proposedIgnores;
    std::optional<QStringList> m_markers;
    TSortedStrings m_cFiles{TSortedStrings::Duplicates::Error, Collator::Case::Sensitive};
    QStringList m_baseDirectories;
    QString m_baseDirectory;
    TXExcludes m_excludes;
    QStringList m_excludeDirs;
    std::atomic<bool> m_cancelled{false};
    Failure m_failure = Failure::None;
    static constexpr qint64 YieldIntervalNs = 25'000'000;
    QElapsedTimer m_sinceYield;

    // The position that the engine's own warnings report (the scanners keep theirs in
    // their FileScan).
    QString m_currentFile;
    QString m_lastLine;
    int m_lineNumber = 0;
};

} // namespace lexmint
