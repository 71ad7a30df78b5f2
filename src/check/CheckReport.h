#pragma once
// The reports of the catalogue checks: one line per finding as compilers write them
// ("FILE:LINE: error: [id] text", read by editors and CI), JUnit XML and SARIF 2.1.0,
// and the baseline of findings a project has accepted.

#include "check/TranslationChecks.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace lexmint {

// One checked file: its findings, or why it could not be checked.
struct CheckedFile {
    QString file;
    QList<CheckFinding> findings;
    QString error;
};

// Reads the translation (with GNU msgfmt's check of its C formats beside it) and checks it.
CheckedFile CheckTranslationFile(const QString &path, const CheckOptions &options);

QString FindingLine(const CheckFinding &finding);

// "2 errors, 1 warnings" of the findings; the reason when the file could not be checked.
QString FindingCountText(const CheckedFile &checked);

// failOn: findings at or above it are failures; the others are listed as passed
// test cases with the finding as their output. Each check that was run and found
// nothing in a file is a passed test case of its own.
QByteArray JUnitReport(const QList<CheckedFile> &files, CheckSeverity failOn, const QSet<QString> &disabled = {});
QByteArray SarifReport(const QList<CheckedFile> &files);

// Known findings: lines in the form FindingLine writes (other lines are ignored), so the
// output of an earlier run serves as a baseline. A finding is known when a line names
// the same file, severity, check and text; the line number is not compared, so entries
// that moved stay accepted, and each baseline line accepts one finding.
class CheckBaseline {
public:
    // False, with error set, when the file cannot be read.
    bool load(const QString &path, QString &error);
    // True (and uses the line up) when the finding is known.
    bool accept(const CheckFinding &finding);

private:
    QHash<QString, int> m_known;
};

} // namespace lexmint
