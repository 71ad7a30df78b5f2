#pragma once
// What a scanner of the extraction engine sees of the run while it scans one file
// (private to extract/).
//
// A scan either reports straight to the engine, on the engine's thread (one job, and
// direct calls of ScanFile), or runs on a worker and keeps everything it would report
// (strings found, warnings, progress) as a list of events, which the engine replays in
// the order of the walk once the files before it are done. Either way a scanner calls
// the same functions and reads the same settings; it never touches the engine's
// domains or callbacks itself.

#include "extract/XGetText.h"

#include <QSet>
#include <atomic>
#include <exception>
#include <variant>
#include <vector>

namespace lexmint {

// What a scan on a worker leaves for the replay: its events in the order they happened,
// and an exception that is to end the run rather than the file (passed on after them).
struct TXGetText::ScanResult {
    struct Progress {
        QString task;
        QString fileName;
        int lineNumber;
    };
    struct Warning {
        TWarningType kind;
        QString message;
        QString line;
        QString fileName;
        int lineNumber;
    };
    struct Record {
        QString domain;
        QString msgid;
        QString trimmed;   // msgid as checked: trimmed, carriage returns removed
        QString reference;
        QString comment;
        bool pascalFormat;   // a Pascal text with Format() directives
    };
    struct CFile {
        QString fullName;
        QString name;   // as the walk gave it, for the position of a warning
    };
    using Event = std::variant<Progress, Warning, Record, CFile>;

    std::vector<Event> events;
    std::exception_ptr error;
    // The first pass: the constants and resource strings the file defines, and the names
    // its scan looked up among those of the other units.
    TConstTable constants;
    QSet<QString> projectLookups;
};

class TXGetText::FileScan {
public:
    // Reports straight to the engine; the position starts as the engine's.
    explicit FileScan(TXGetText &engine);
    // Keeps the events in result.
    FileScan(const TXGetText &engine, ScanResult &result);
    // Keeps the events in result, with project in place of the engine's table of the
    // project's constants, and tells lookups each name looked up there.
    FileScan(const TXGetText &engine, ScanResult &result, const TConstTable &project, QSet<QString> *lookups);
    ~FileScan();
    FileScan(const FileScan &) = delete;
    FileScan &operator=(const FileScan &) = delete;

    bool buffered() const { return m_result != nullptr; }

    // The checks of RecordMsgid (line ends made line feeds unless they are kept, warnings
    // for strings that are not recorded, an exception for an empty plural part); a string
    // that passes them is recorded, a Pascal text (pascalText) that holds Format()
    // directives flagged object-pascal-format.
    void RecordMsgid(const QString &domain, const QString &msgid, const QString &reference, const QString &comment,
                     bool pascalText = false);
    void ReportProgress(const QString &task, const QString &fileName, int lineNumber);
    void ReportWarning(TWarningType kind, const QString &message);
    QString ReferencePath(const QString &fileName) const { return m_engine.ReferencePath(fileName); }
    // A C or C++ file for the GNU xgettext step.
    void addCFile(const QString &fullName, const QString &name);
    // Bytes (characters 0..255) decoded from the ANSI code page.
    QString decodeAnsi(QStringView bytes) const;
    // Lets window events through, on the engine's own thread only.
    void yieldToEvents();
    QString lastLineRead() const;
    // Whether the project's table holds the constant (an upper-cased name).
    bool projectHas(const QString &upperName) const
    {
        if (m_projectLookups)
            m_projectLookups->insert(upperName);
        return m_projectConstants.contains(upperName);
    }

    // The settings the scanners read, and what the run holds for all files: none of it
    // changes while files are scanned.
    const QString &defaultDomain;
    const int CodePage;
    const bool KeepCarriageReturns;
    const bool LazarusCompatible;
    const QString &CompilerOutputPath;
    const std::atomic<bool> &m_cancelled;
    const TXExcludes &m_excludes;
    const TConstTable &m_projectConstants;
    QSet<QString> *const m_projectLookups = nullptr;

    // The scan position that warnings report. While a scanner reads a file it keeps the
    // last line itself (copying every line would cost more than scanning it).
    QString m_currentFile;
    QString m_lastLine;
    int m_lineNumber = 0;
    const SourceScanner *m_activeScanner = nullptr;

private:
    const TXGetText &m_engine;
    TXGetText *m_direct = nullptr;
    ScanResult *m_result = nullptr;
    mutable std::unique_ptr<CodePageCodec> m_ansi;   // a worker's own; a converter is not shared
};

} // namespace lexmint
