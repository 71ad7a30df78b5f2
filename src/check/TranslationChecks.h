#pragma once
// The checks of a translation catalogue a release can rely on: findings per entry, each
// with the file and line of the entry, a severity and the id of the check that found it.
//
// Check ids: pascal-format, c-format (and the other "-format" flags GNU msgfmt checks),
// accelerator, accelerator-letter, hint-pipe, line-ends, line-count, blanks,
// punctuation, plural-forms, plural-rules, completeness.
//
// Fuzzy entries are checked too (they become translations once reviewed), with their
// findings lowered to warnings; untranslated entries and forms have nothing to check.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class QProcess;
class QTemporaryDir;

namespace lexmint {

class TPoEntry;
class TPoEntryList;

enum class CheckSeverity { Warning, Error };

QString CheckSeverityName(CheckSeverity severity);   // "warning", "error": the output's fixed words

struct CheckFinding {
    QString file;      // as given
    int line = 0;      // of the entry's msgid, or of the header
    CheckSeverity severity = CheckSeverity::Error;
    QString id;
    QString message;   // in the user's language
};

// The ids of every check, in the order they are described.
QStringList CheckIds();

struct CheckOptions {
    QSet<QString> disabled;          // check ids left out
    // Completeness: below the minimum share of translated entries, or above the maximum
    // number of fuzzy ones, is an error; unset (-1), anything incomplete is a warning.
    int minTranslatedPercent = -1;
    int maxFuzzy = -1;
    QString msgfmtPath;              // empty: looked up beside the program, then on PATH
};

// GNU msgfmt's own check of the C (and other non-Pascal) formats of one file, started
// before the catalogue is read and collected after it, so both run at once.
class MsgfmtFormatCheck {
public:
    MsgfmtFormatCheck();
    ~MsgfmtFormatCheck();
    MsgfmtFormatCheck(const MsgfmtFormatCheck &) = delete;
    MsgfmtFormatCheck &operator=(const MsgfmtFormatCheck &) = delete;

    // Starts msgfmt on the file when it holds entries flagged with such a format.
    // False, with error() set, when it is needed but cannot be started.
    bool start(const QString &file, const QString &msgfmtPath);
    bool needed() const { return m_needed; }
    // Waits for it; the lines "FILE:LINE: message" it reported, as (line, message).
    // False, with error() set, when it failed in another way than by finding problems.
    bool finish(QList<std::pair<int, QString>> &reports);
    const QString &error() const { return m_error; }

private:
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QTemporaryDir> m_copyDir;
    QString m_file;
    QString m_input;   // the file msgfmt reads
    bool m_needed = false;
    QString m_error;
};

// Every finding of the catalogue read from file, in line order. msgfmtReports: what
// MsgfmtFormatCheck::finish gave for it (the reports of Pascal-format entries, which
// the catalogue's own check reads as Free Pascal does, are left out).
QList<CheckFinding> CheckCatalogue(const TPoEntryList &catalogue, const QString &file, const CheckOptions &options,
                                   const QList<std::pair<int, QString>> &msgfmtReports = {});

// The findings among msgfmt's reports (MsgfmtFormatCheck::finish) of the catalogue read
// from file; those of Pascal-format entries are left out.
QList<CheckFinding> MsgfmtFindings(const TPoEntryList &catalogue, const QString &file, const CheckOptions &options,
                                   const QList<std::pair<int, QString>> &msgfmtReports);

// The findings of one entry on its own, as for a hand edit before it is stored: the
// checks of its texts and of its number of plural forms (nplurals of the header; 0:
// not checked); C formats, which need GNU msgfmt, and the checks across entries are
// left out.
QList<CheckFinding> CheckEntry(const TPoEntry &entry, int nplurals, const CheckOptions &options = {});

// The number of plural forms a language's rules tell apart for whole numbers, from
// CLDR's data in ICU; 0 when ICU has no rules for it. "pt_BR" and "pt-BR" both work.
int PluralCategoriesOf(const QString &language);
// nplurals of a Plural-Forms header value; 0 when there is none or it is not a number.
int NPluralsOf(const QString &pluralForms);

} // namespace lexmint
