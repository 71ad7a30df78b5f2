/*
 * Checks translation catalogues and turns the results into reports. CheckTranslationFile loads one
 * file, runs the suite's own checks alongside msgfmt and returns a CheckedFile that holds either
 * an error text with no findings, or findings sorted by line. FindingLine, FindingCountText,
 * JUnitReport and SarifReport render these results as a text line, a summary, JUnit XML or a SARIF
 * 2.1.0 log. CheckBaseline reads lines in FindingLine's form and accepts each matching finding as
 * often as it was listed. Baseline matching and SARIF fingerprints share one key built by
 * baselineKey.
 */
#include "check/CheckReport.h"

#include "catalog/PoEntryList.h"
#include "lexmint_version.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "uitranslate/UiText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamWriter>

namespace lexmint {

namespace {

// The fields are joined with NUL characters so that a colon or blank inside a file name or message
// cannot make two different findings collide; for example ("a.po", "error", "blanks", "x") gives
// "a.po\0error\0blanks\0x". The line number is not part of the key, so a known finding still
// matches after the entry moves.
QString baselineKey(const QString &file, const QString &severity, const QString &id, const QString &message)
{
    return file + QChar(0) + severity + QChar(0) + id + QChar(0) + message;
}

// Maps a check id to the translated text used as the SARIF rule's shortDescription. The order
// matters: "pascal-format" is tested before the "-format" suffix so it keeps its own text, while
// other ids ending in "-format" share the msgfmt text. An unknown id is returned as its own
// description.
QString ruleDescription(const QString &id)
{
    if (id == QLatin1String("pascal-format"))
        return _("Free Pascal Format() directives of the translation fit the arguments of the original");
    if (id.endsWith(QLatin1String("-format")))
        return _("GNU msgfmt's check of the format directives");
    if (id == QLatin1String("accelerator"))
        return _("an accelerator (&) of the original is kept, and none is added");
    if (id == QLatin1String("accelerator-letter"))
        return _("two captions of one form do not share an accelerator letter");
    if (id == QLatin1String("hint-pipe"))
        return _("the \"|\" between the short and the long text of a hint is kept");
    if (id == QLatin1String("line-ends"))
        return _("a leading or trailing line feed is kept");
    if (id == QLatin1String("line-count"))
        return _("the translation has as many line feeds as the original");
    if (id == QLatin1String("blanks"))
        return _("leading and trailing blanks are kept");
    if (id == QLatin1String("punctuation"))
        return _("an ending \":\", \"...\" or \"?\" is kept");
    if (id == QLatin1String("plural-forms"))
        return _("every plural entry has the number of forms the header names");
    if (id == QLatin1String("plural-rules"))
        return _("the header's number of plural forms is that of the language's plural rules");
    if (id == QLatin1String("completeness"))
        return _("enough of the catalogue is translated and few entries are fuzzy");
    return id;
}

// Separators are normalised to '/' first. An absolute path becomes a fully encoded file URL. A
// relative path stays relative and is only percent-encoded, with '/' kept: "po/de fr.po" becomes
// "po/de%20fr.po".
QString artifactUri(const QString &file)
{
    const QString path = QDir::fromNativeSeparators(file);
    if (QDir::isAbsolutePath(path))
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

} // namespace

// Each failure returns early with only file and error set, so callers can test error before
// reading findings.
CheckedFile CheckTranslationFile(const QString &path, const CheckOptions &options)
{
    CheckedFile result;
    result.file = path;
    const QString shown = QDir::toNativeSeparators(path);
    // A missing path and a directory both take this branch.
    if (!QFileInfo(path).isFile()) {
        result.error = fmt(_("File not found: %s"), {shown});
        return result;
    }
    MsgfmtFormatCheck msgfmt;
    // When "c-format" is disabled, msgfmt is not started at all. A failed start ends the check
    // before the catalogue is read.
    if (!options.disabled.contains(QStringLiteral("c-format")) && !msgfmt.start(path, options.msgfmtPath)) {
        result.error = shown + QStringLiteral(": ") + msgfmt.error();
        return result;
    }
    TPoEntryList catalogue;
    try {
        // A positive return is the line of a parse error, reported as "path:line:" followed by the
        // loader's message. Zero or less means the load succeeded.
        const int line = catalogue.LoadFromFile(path);
        if (line > 0) {
            result.error = shown + QLatin1Char(':') + QString::number(line) + QStringLiteral(": ")
                           + fmt(_("Error in line %u of po file!"), {line}) + QLatin1Char(' ') + catalogue.LoadError();
            return result;
        }
    } catch (const EDuplicateMsgId &e) {
        result.error = shown + QLatin1Char(':') + QString::number(e.lineNumber()) + QStringLiteral(": ")
                       + fmt(_("Error in line %u of po file!"), {e.lineNumber()}) + QLatin1Char(' ') + e.message();
        return result;
    } catch (const Exception &e) {
        result.error = shown + QStringLiteral(": ") + _("Error reading po file!") + QLatin1Char(' ') + e.message();
        return result;
    }
    // The suite's own checks while msgfmt still runs.
    result.findings = CheckCatalogue(catalogue, path, options);
    QList<std::pair<int, QString>> reports;
    // A msgfmt failure also discards the suite's findings, so the result holds only the error.
    if (!msgfmt.finish(reports)) {
        result.error = shown + QStringLiteral(": ") + msgfmt.error();
        result.findings.clear();
        return result;
    }
    result.findings += MsgfmtFindings(catalogue, path, options, reports);
    // A stable sort keeps the suite's findings ahead of msgfmt's on the same line, and keeps each
    // group's own order.
    std::stable_sort(result.findings.begin(), result.findings.end(),
                     [](const CheckFinding &a, const CheckFinding &b) { return a.line < b.line; });
    return result;
}

// Produces the form "path:line: severity: [id] message" with native separators, which
// CheckBaseline::load parses back.
QString FindingLine(const CheckFinding &f)
{
    return QDir::toNativeSeparators(f.file) + QLatin1Char(':') + QString::number(f.line) + QStringLiteral(": ")
           + CheckSeverityName(f.severity) + QStringLiteral(": [") + f.id + QStringLiteral("] ") + f.message;
}

// An error text takes the place of the counts. Only the Error and Warning severities are counted.
QString FindingCountText(const CheckedFile &checked)
{
    if (!checked.error.isEmpty())
        return checked.error;
    const auto count = [&](CheckSeverity severity) {
        return int(std::count_if(checked.findings.cbegin(), checked.findings.cend(),
                                 [severity](const CheckFinding &f) { return f.severity == severity; }));
    };
    return fmt(_("%d errors, %d warnings"), {count(CheckSeverity::Error), count(CheckSeverity::Warning)});
}

// Runs two passes because QXmlStreamWriter cannot go back: the totals on <testsuites> and each
// <testsuite> must be known before any child is written. A file with an error counts as one test
// with one error. Otherwise each finding is one test, failing when its severity is at least
// failOn, and each enabled check id with no finding is one passing test.
QByteArray JUnitReport(const QList<CheckedFile> &files, CheckSeverity failOn, const QSet<QString> &disabled)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    int tests = 0, failures = 0, errors = 0;
    struct Suite {
        int tests = 0, failures = 0, errors = 0;
    };
    QList<Suite> suites;
    for (const CheckedFile &f : files) {
        Suite s;
        if (!f.error.isEmpty()) {
            s.tests = 1;
            s.errors = 1;
        } else {
            QSet<QString> found;
            for (const CheckFinding &x : f.findings) {
                ++s.tests;
                found.insert(x.id);
                if (x.severity >= failOn)
                    ++s.failures;
            }
            // This must test the same conditions as the loop that writes the passing testcases, or
            // the counts disagree with the testcases. Example: two "blanks" findings, one of them
            // at failOn, ten check ids and one other id disabled give 2 + 8 = 10 tests and 1
            // failure.
            for (const QString &id : CheckIds())
                if (!found.contains(id) && !disabled.contains(id))
                    ++s.tests;
        }
        tests += s.tests;
        failures += s.failures;
        errors += s.errors;
        suites.append(s);
    }
    xml.writeStartElement(QStringLiteral("testsuites"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("lexkit check"));
    xml.writeAttribute(QStringLiteral("tests"), QString::number(tests));
    xml.writeAttribute(QStringLiteral("failures"), QString::number(failures));
    xml.writeAttribute(QStringLiteral("errors"), QString::number(errors));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const CheckedFile &f = files[i];
        const QString name = QDir::toNativeSeparators(f.file);
        xml.writeStartElement(QStringLiteral("testsuite"));
        xml.writeAttribute(QStringLiteral("name"), name);
        xml.writeAttribute(QStringLiteral("tests"), QString::number(suites[i].tests));
        xml.writeAttribute(QStringLiteral("failures"), QString::number(suites[i].failures));
        xml.writeAttribute(QStringLiteral("errors"), QString::number(suites[i].errors));
        // Disabled checks are left out entirely rather than listed, so no test is ever reported as
        // skipped.
        xml.writeAttribute(QStringLiteral("skipped"), QStringLiteral("0"));
        if (!f.error.isEmpty()) {
            xml.writeStartElement(QStringLiteral("testcase"));
            xml.writeAttribute(QStringLiteral("classname"), name);
            xml.writeAttribute(QStringLiteral("name"), QStringLiteral("read"));
            xml.writeStartElement(QStringLiteral("error"));
            xml.writeAttribute(QStringLiteral("message"), f.error);
            xml.writeEndElement();
            xml.writeEndElement();
        } else {
            QSet<QString> found;
            for (const CheckFinding &x : f.findings) {
                found.insert(x.id);
                xml.writeStartElement(QStringLiteral("testcase"));
                xml.writeAttribute(QStringLiteral("classname"), name);
                // The line number is added so that several findings of one check get distinct
                // testcase names.
                xml.writeAttribute(QStringLiteral("name"), x.id + QStringLiteral(" line ") + QString::number(x.line));
                if (x.severity >= failOn) {
                    xml.writeStartElement(QStringLiteral("failure"));
                    xml.writeAttribute(QStringLiteral("message"), x.message);
                    xml.writeAttribute(QStringLiteral("type"), CheckSeverityName(x.severity));
                    xml.writeCharacters(FindingLine(x));
                    xml.writeEndElement();
                } else {
                    // A finding below failOn still appears, as output of a passing testcase.
                    xml.writeTextElement(QStringLiteral("system-out"), FindingLine(x));
                }
                xml.writeEndElement();
            }
            for (const QString &id : CheckIds()) {
                if (found.contains(id) || disabled.contains(id))
                    continue;
                xml.writeStartElement(QStringLiteral("testcase"));
                xml.writeAttribute(QStringLiteral("classname"), name);
                xml.writeAttribute(QStringLiteral("name"), id);
                xml.writeEndElement();
            }
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// The rule list starts with CheckIds and appends every finding id not already in it. This way
// ids.indexOf in the loop below always finds the rule for a result's ruleIndex.
QByteArray SarifReport(const QList<CheckedFile> &files)
{
    QStringList ids = CheckIds();
    for (const CheckedFile &f : files)
        for (const CheckFinding &x : f.findings)
            if (!ids.contains(x.id))
                ids.append(x.id);
    QJsonArray rules;
    for (const QString &id : ids)
        rules.append(QJsonObject{{QStringLiteral("id"), id},
                                 {QStringLiteral("shortDescription"), QJsonObject{{QStringLiteral("text"), ruleDescription(id)}}}});
    QJsonArray results;
    QJsonArray notifications;
    for (const CheckedFile &f : files) {
        const QString uri = artifactUri(f.file);
        // A file that could not be checked becomes a tool execution notification, not a result.
        if (!f.error.isEmpty()) {
            notifications.append(QJsonObject{
                {QStringLiteral("level"), QStringLiteral("error")},
                {QStringLiteral("message"), QJsonObject{{QStringLiteral("text"), f.error}}},
                {QStringLiteral("locations"),
                 QJsonArray{QJsonObject{{QStringLiteral("physicalLocation"),
                                         QJsonObject{{QStringLiteral("artifactLocation"),
                                                      QJsonObject{{QStringLiteral("uri"), uri}}}}}}}}});
            continue;
        }
        for (const CheckFinding &x : f.findings) {
            // The hash uses the baseline key with an empty severity, so the fingerprint survives a
            // change of severity or line number but not a change of file, id or message.
            const QByteArray fingerprint =
                QCryptographicHash::hash(baselineKey(f.file, QString(), x.id, x.message).toUtf8(), QCryptographicHash::Sha256)
                    .toHex();
            results.append(QJsonObject{
                {QStringLiteral("ruleId"), x.id},
                {QStringLiteral("ruleIndex"), int(ids.indexOf(x.id))},
                {QStringLiteral("level"), CheckSeverityName(x.severity)},
                {QStringLiteral("message"), QJsonObject{{QStringLiteral("text"), x.message}}},
                {QStringLiteral("locations"),
                 QJsonArray{QJsonObject{
                     {QStringLiteral("physicalLocation"),
                      QJsonObject{{QStringLiteral("artifactLocation"), QJsonObject{{QStringLiteral("uri"), uri}}},
                                  {QStringLiteral("region"), QJsonObject{{QStringLiteral("startLine"), std::max(1, x.line)}}}}}}}},
                {QStringLiteral("partialFingerprints"),
                 QJsonObject{{QStringLiteral("lexkitFinding/v1"), QString::fromLatin1(fingerprint)}}}});
        }
    }
    // One unreadable file is enough to mark the whole run as unsuccessful.
    QJsonObject invocation{{QStringLiteral("executionSuccessful"), notifications.isEmpty()}};
    if (!notifications.isEmpty())
        invocation.insert(QStringLiteral("toolExecutionNotifications"), notifications);
    const QJsonObject run{
        {QStringLiteral("tool"),
         QJsonObject{{QStringLiteral("driver"),
                      QJsonObject{{QStringLiteral("name"), QStringLiteral("lexkit")},
                                  {QStringLiteral("version"), QStringLiteral(LEXMINT_VERSION_STRING)},
                                  {QStringLiteral("rules"), rules}}}}},
        {QStringLiteral("invocations"), QJsonArray{invocation}},
        {QStringLiteral("results"), results}};
    const QJsonObject log{{QStringLiteral("$schema"), QStringLiteral("https://json.schemastore.org/sarif-2.1.0.json")},
                          {QStringLiteral("version"), QStringLiteral("2.1.0")},
                          {QStringLiteral("runs"), QJsonArray{run}}};
    return QJsonDocument(log).toJson(QJsonDocument::Indented);
}

// Each line in the form FindingLine writes adds one to the count of its key; any other line is
// ignored. A trailing carriage return is removed, and paths are normalised to '/', so a baseline
// written on Windows also matches elsewhere.
bool CheckBaseline::load(const QString &path, QString &error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = fmt(_("Cannot open file \"%s\". %s"), {QDir::toNativeSeparators(path), f.errorString()});
        return false;
    }
    // Only the severities "error" and "warning" match, so a line with any other severity name is
    // never loaded. The greedy file group lets the path itself contain colons.
    static const QRegularExpression line(QStringLiteral("^(.+):(\\d+): (error|warning): \\[([^\\]]+)\\] (.*)$"));
    for (const QByteArray &bytes : f.readAll().split('\n')) {
        QString text = QString::fromUtf8(bytes);
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch())
            ++m_known[baselineKey(QDir::fromNativeSeparators(m.captured(1)), m.captured(3), m.captured(4), m.captured(5))];
    }
    return true;
}

// Each accepted finding uses up one count. If the baseline lists a line twice and three identical
// findings arrive, the first two are accepted and the third is rejected.
bool CheckBaseline::accept(const CheckFinding &x)
{
    const auto it = m_known.find(baselineKey(QDir::fromNativeSeparators(x.file), CheckSeverityName(x.severity), x.id, x.message));
    if (it == m_known.end() || it.value() == 0)
        return false;
    --it.value();
    return true;
}

} // namespace lexmint
