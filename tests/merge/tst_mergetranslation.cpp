/*
 * Tests MergeTranslation, which merges an old translation with a new template into a result file.
 * Case folders under the test directory each go through runCase, which builds the request from the
 * folder's args and merges old.po with template.pot into a temporary result.pox. The results are
 * then compared with expected.po and counts, passed through GNU msgfmt and msgmerge when
 * installed, and checked to keep every translation the template still needs. Other slots feed
 * hand-written files to check error reports, that a failure leaves no result and an older result
 * untouched, and the identity and charset helpers. noTranslationLost_data may add a corpus case
 * whose temporary folder the test object keeps alive until its row runs.
 */
#include "TestFiles.h"
#include "catalog/PoEntry.h"
#include "catalog/PoEntryList.h"
#include "merge/MergeTranslation.h"
#include "platform/Errors.h"

#include "PermissionChecks.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lexmint;

namespace {

// Each request from requestFromArgs carries this fixed generator name, whatever build runs the
// tests.
const QString Generator = QStringLiteral("lexmint-test 1.2.3");

QString casesDir()
{
    return QStringLiteral(LEXMINT_TEST_DIR "/cases");
}

// The options of a case, written as lexkit merge takes them; compendia are named
// relative to the case folder.
MergeRequest requestFromArgs(const QString &caseDir)
{
    MergeRequest r;
    const QString argsFile = caseDir + QStringLiteral("/args");
    // splitCommand honours quoting, so a quoted compendium name with spaces stays one argument.
    // trimmed drops the file's final newline.
    const QStringList args = QProcess::splitCommand(QString::fromUtf8(readFile(argsFile)).trimmed());
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // At the end of the list it returns an empty string, so a trailing "--measure" sets 0
        // through toInt.
        const auto value = [&] { return i + 1 < args.size() ? args.at(++i) : QString(); };
        if (a == u"--similar")
            r.options.MergeSimilar = true;
        else if (a == u"--measure")
            r.options.SimMeasure = value().toInt();
        else if (a == u"--method")
            r.options.Method = SimilarityMethodFromName(value()).value_or(SimilarityMethod::Text);
        else if (a == u"--compendium")
            r.compendiumFiles.append(caseDir + QLatin1Char('/') + value());
        else if (a == u"--auto-comments")
            r.options.MergeAutoComments = true;
        else if (a == u"--obsolete")
            r.options.ObsoleteTranslations = true;
        else if (a == u"--codepage")
            r.templateCodePage = value().toInt();
        else if (a == u"--project") {
            // The workbench settings are created by whichever of --project or --language comes
            // first, and the other field keeps its default.
            if (!r.workbench)
                r.workbench.emplace();
            r.workbench->ProjectName = value();
        } else if (a == u"--language") {
            if (!r.workbench)
                r.workbench.emplace();
            r.workbench->LanguageCode = value();
        } else
            qWarning() << "unknown case argument" << a;
    }
    r.generator = Generator;
    return r;
}

// merged is MergeTranslation's return value, output the result file's bytes, and counts what the
// merge reported through the request's pointer.
struct CaseResult {
    bool merged = false;
    QByteArray output;   // line ends as written
    MergeCounts counts;
};

// The counts as a case folder's "counts" file holds them.
QString countsText(const MergeCounts &c)
{
    // The order and wording are fixed, since the text is compared with the case's counts file,
    // e.g. "kept 2, other context 0, revived 1, similar 0, compendium 0, untranslated 3, obsolete
    // 1".
    return QStringLiteral("kept %1, other context %2, revived %3, similar %4, compendium %5, untranslated %6, obsolete %7")
        .arg(c.kept)
        .arg(c.otherContext)
        .arg(c.revived)
        .arg(c.similar)
        .arg(c.compendium)
        .arg(c.untranslated)
        .arg(c.obsolete);
}

// Merges a case folder's old.po with its template.pot into dir. Header dates that the
// merge takes from the clock read "NOW" in the output.
CaseResult runCase(const QString &caseDir, const QTemporaryDir &dir)
{
    MergeRequest r = requestFromArgs(caseDir);
    r.translationFile = caseDir + QStringLiteral("/old.po");
    r.templateFile = caseDir + QStringLiteral("/template.pot");
    r.resultFile = dir.filePath(QStringLiteral("result.pox"));
    // The date is read before and after the merge. If the clock moves on in between, the merge may
    // have written either value, and replacing both turns whichever it wrote into "NOW".
    const QByteArray before = PoDateTime().toUtf8();
    CaseResult c;
    // The pointer is only needed while MergeTranslation runs; c is returned by value after it has
    // been filled.
    r.counts = &c.counts;
    // The empty callback means load errors are not collected here.
    c.merged = MergeTranslation(r, {});
    const QByteArray after = PoDateTime().toUtf8();
    c.output = readFile(r.resultFile);
    c.output.replace(before, "NOW");
    c.output.replace(after, "NOW");
    return c;
}

// Every "\n" must follow "\r", and the text must end in CR LF, e.g. "a\r\nb" fails for its missing
// final line end. Empty text passes.
bool everyLineEndsWithCrLf(const QByteArray &text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    return text.isEmpty() || text.endsWith("\r\n");
}

// What a merge gives a live entry, as one text: translation, fuzziness and flags.
QString outcome(const TPoEntry &e)
{
    // A fuzzy entry translated as "Öffnen" gives "Öffnen | fuzzy " followed by its flags text, so
    // any difference in these three parts shows up as a different string.
    return e.MsgStr + QStringLiteral(" | ") + (e.Fuzzy ? QStringLiteral("fuzzy ") : QString()) + e.Flags.text();
}

// The context and msgid of an entry as one text that no other pair gives.
QString identity(const TPoEntry &e)
{
    // With a context "menu" and msgid "Open" this gives "<menu> Open"; without a context, just
    // "Open".
    return (e.HasMsgCtxt() ? QStringLiteral("<%1> ").arg(e.MsgCtxt) : QString()) + e.MsgId;
}

// The outcomes of a merge's live entries by identity.
QHash<QString, QString> outcomesOf(const QString &poFile)
{
    TPoEntryList list;
    list.LoadFromFile(poFile);
    QHash<QString, QString> out;
    // Header and obsolete entries are skipped. Two live entries with the same identity would keep
    // only the later outcome.
    for (const TPoEntry *e = list.FindFirst(); e; e = list.FindNext(e))
        if (!IsHeaderEntry(*e) && !IsObsoleteMsgId(e->MsgId))
            out.insert(identity(*e), outcome(*e));
    return out;
}

} // namespace

class TestMergeTranslation : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_corpusCase;   // a case folder made of corpus files
private slots:
    void cases_data()
    {
        QTest::addColumn<QString>("caseDir");
        // One row per subfolder, sorted by name. An empty cases folder fails instead of passing
        // with no rows.
        const QStringList names = QDir(casesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QVERIFY(!names.isEmpty());
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << casesDir() + QLatin1Char('/') + name;
    }

    // Each case folder holds old.po, template.pot, the options (args) and the expected
    // result with LF line ends (expected.po). LEXMINT_UPDATE_CASES=1 rewrites expected.po.
    void cases()
    {
        QFETCH(QString, caseDir);
        QTemporaryDir dir;
        const CaseResult c = runCase(caseDir, dir);
        QVERIFY(c.merged);
        // The merge writes CR LF line ends, while expected.po is kept with LF, so the output is
        // converted before the comparison.
        QVERIFY2(everyLineEndsWithCrLf(c.output), "every line ends with CR LF");
        QByteArray actual = c.output;
        actual.replace("\r\n", "\n");
        const QString expectedFile = caseDir + QStringLiteral("/expected.po");
        // In update mode expected.po is rewritten before the comparison, so that comparison
        // passes, and the case's expected output is whatever the merge now gives.
        if (qEnvironmentVariableIntValue("LEXMINT_UPDATE_CASES") == 1)
            writeFile(expectedFile, actual);
        QCOMPARE(QString::fromUtf8(actual), QString::fromUtf8(readFile(expectedFile)));
        // A "counts" file holds what the merge says it did.
        const QString countsFile = caseDir + QStringLiteral("/counts");
        // Update mode only rewrites a counts file that already exists; it never adds one to a
        // case.
        if (qEnvironmentVariableIntValue("LEXMINT_UPDATE_CASES") == 1 && QFile::exists(countsFile))
            writeFile(countsFile, countsText(c.counts).toUtf8() + '\n');
        if (QFile::exists(countsFile))
            QCOMPARE(countsText(c.counts), QString::fromUtf8(readFile(countsFile)).trimmed());

        // GNU msgfmt takes every result, with all its checks where there is a header.
        const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
        if (msgfmt.isEmpty())
            QSKIP("GNU msgfmt is not installed");
        const QString result = dir.filePath(QStringLiteral("result.pox"));
        TPoEntryList merged;
        QCOMPARE(merged.LoadFromFile(result), 0);
        // An entry with an empty msgid is the header. Without one, the full --check would also run
        // msgfmt's header checks, so only formats are checked.
        const QString checks = merged.IsEntry(QString()) ? QStringLiteral("--check") : QStringLiteral("--check-format");
        QProcess p;
        // The compiled catalogue is thrown away; only msgfmt's checks and exit code matter.
        p.start(msgfmt, {checks, QStringLiteral("-o"), QStringLiteral("/dev/null"), result});
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    }

    // Where the old file holds a template entry exactly (context and msgid), the result
    // gives it the translation, fuzziness and flags that msgmerge without fuzzy
    // matching gives it.
    void agreesWithMsgmerge_data() { cases_data(); }
    void agreesWithMsgmerge()
    {
        QFETCH(QString, caseDir);
        const QString msgmerge = QStandardPaths::findExecutable(QStringLiteral("msgmerge"));
        if (msgmerge.isEmpty())
            QSKIP("GNU msgmerge is not installed");
        QTemporaryDir dir;
        QVERIFY(runCase(caseDir, dir).merged);

        const QString old = caseDir + QStringLiteral("/old.po");
        const QString templ = caseDir + QStringLiteral("/template.pot");
        const QString gnu = dir.filePath(QStringLiteral("gnu.po"));
        QProcess p;
        // --no-fuzzy-matching keeps msgmerge from guessing translations, so the two results are
        // compared only where both merges match exactly.
        p.start(msgmerge, {QStringLiteral("--quiet"), QStringLiteral("--no-fuzzy-matching"), QStringLiteral("-o"), gnu,
                           old, templ});
        QVERIFY(p.waitForFinished(30000));
        // A case whose files msgmerge rejects is skipped, not failed.
        if (p.exitCode() != 0)
            QSKIP("msgmerge does not take this case's files");

        TPoEntryList oldList;
        QCOMPARE(oldList.LoadFromFile(old), 0);
        QSet<QString> held;
        for (const TPoEntry *e = oldList.FindFirst(); e; e = oldList.FindNext(e))
            held.insert(identity(*e));
        const QHash<QString, QString> ours = outcomesOf(dir.filePath(QStringLiteral("result.pox")));
        const QHash<QString, QString> theirs = outcomesOf(gnu);
        int compared = 0;
        // Only identities the old file holds are compared. Entries new to the template, whose
        // outcome depends on similarity or compendium matching, are left out.
        for (auto it = ours.cbegin(); it != ours.cend(); ++it) {
            if (!held.contains(it.key()))
                continue;
            QVERIFY2(theirs.contains(it.key()), qPrintable(it.key()));
            QCOMPARE(it.value(), theirs.value(it.key()));
            ++compared;
        }
        // With nothing compared the row would pass without checking anything, so it is reported as
        // skipped.
        if (compared == 0)
            QSKIP("no msgid of the template is held by the old file");
    }

    // Every translation of the old file (live or obsolete) whose msgid the template has
    // under any context reaches an entry of the result with that msgid. The corpus's
    // Lazarus pair joins the case folders when LEXMINT_CORPUS names the corpus.
    void noTranslationLost_data()
    {
        QTest::addColumn<QString>("caseDir");
        cases_data();
        const QString corpus = qEnvironmentVariable("LEXMINT_CORPUS");
        if (!corpus.isEmpty() && QFile::exists(corpus + QStringLiteral("/lazarus/lazaruside.de.old.po"))) {
            // Kept as a member because the data function returns before the row runs; a local
            // folder would be deleted by then.
            m_corpusCase = std::make_unique<QTemporaryDir>();
            const QString caseDir = m_corpusCase->path();
            QFile::copy(corpus + QStringLiteral("/lazarus/lazaruside.de.old.po"), caseDir + QStringLiteral("/old.po"));
            QFile::copy(corpus + QStringLiteral("/lazarus/lazaruside.pot"), caseDir + QStringLiteral("/template.pot"));
            // Obsolete translations are kept for the corpus pair, so translations the template no
            // longer has are not dropped.
            writeFile(caseDir + QStringLiteral("/args"), "--obsolete");
            QTest::newRow("corpus lazarus IDE") << caseDir;
        }
    }
    void noTranslationLost()
    {
        QFETCH(QString, caseDir);
        QTemporaryDir dir;
        QVERIFY(runCase(caseDir, dir).merged);
        // Plural msgids hold singular and plural joined by PluralSeparator, so entries are matched
        // by the singular part alone, e.g. "%d file".
        const auto singular = [](const QString &msgid) { return msgid.section(PluralSeparator, 0, 0); };
        TPoEntryList templ;
        if (templ.LoadFromFile(caseDir + QStringLiteral("/template.pot")) != 0)
            QSKIP("the template is not in UTF-8");
        QSet<QString> wanted;
        for (const TPoEntry *e = templ.FindFirst(); e; e = templ.FindNext(e))
            if (!IsHeaderEntry(*e) && !IsObsoleteMsgId(e->MsgId))
                wanted.insert(singular(e->MsgId));
        TPoEntryList result;
        QCOMPARE(result.LoadFromFile(dir.filePath(QStringLiteral("result.pox"))), 0);
        QSet<QString> given;
        for (const TPoEntry *e = result.FindFirst(); e; e = result.FindNext(e))
            if (!IsObsoleteMsgId(e->MsgId) && !IsTranslationEmpty(e->MsgStr))
                given.insert(singular(e->MsgId));
        TPoEntryList old;
        QCOMPARE(old.LoadFromFile(caseDir + QStringLiteral("/old.po")), 0);
        for (const TPoEntry *e = old.FindFirst(); e; e = old.FindNext(e)) {
            TPoEntry content = *e;
            // For an obsolete entry the msgid is read from its "#~" lines. Entries without an
            // identity, without a msgstr line, or whose first msgstr line is empty are skipped.
            // "x" only marks the rest as translated for the check below.
            if (IsObsoleteMsgId(e->MsgId)) {
                const std::optional<ObsoleteEntryId> id = ObsoleteEntryIdentity(e->HistCommentList);
                const qsizetype msgstrLine = e->HistCommentList.indexOf(QRegularExpression(QStringLiteral("^#~ msgstr")));
                if (!id || msgstrLine < 0 || e->HistCommentList.at(msgstrLine) == u"#~ msgstr \"\"")
                    continue;
                content.MsgId = id->MsgId;
                content.MsgStr = QStringLiteral("x");
            }
            if (IsHeaderEntry(content) || IsTranslationEmpty(content.MsgStr))
                continue;
            const QString msgid = singular(content.MsgId);
            // A translation only has to survive where the template still has its msgid.
            if (wanted.contains(msgid))
                QVERIFY2(given.contains(msgid), qPrintable(msgid));
        }
    }

    void loadErrorReportsLineAndWritesNothing()
    {
        QTemporaryDir dir;
        const QString old = dir.filePath(QStringLiteral("de.po"));
        writeFile(old, "msgid \"a\"\nmsgstr \"b\"\n\nmsgtxt \"menu\"\nmsgid \"c\"\n");
        const QString templ = dir.filePath(QStringLiteral("de.pot"));
        writeFile(templ, "msgid \"a\"\nmsgstr \"\"\n");
        MergeRequest r;
        r.translationFile = old;
        r.templateFile = templ;
        r.resultFile = dir.filePath(QStringLiteral("de.pox"));
        QList<MergeLoadError> reports;
        QVERIFY(!MergeTranslation(r, [&](const MergeLoadError &e) { reports.append(e); }));
        QCOMPARE(reports.size(), 1);
        // Line numbers count from 1: the illegal line is the fourth line of the file.
        QCOMPARE(reports[0].line, 4);
        QCOMPARE(reports[0].message(), QStringLiteral("Error in line 4 of file \"%1\"").arg(QDir::toNativeSeparators(old)));
        QVERIFY(reports[0].detail.contains(QLatin1String("Illegal line: msgtxt")));
        // A failed load must not leave a result file.
        QVERIFY(!QFile::exists(r.resultFile));
    }

    // Whatever goes wrong, no result appears and an older result file stays as it was.
    void failuresLeaveNoResult_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("templ");
        QTest::addColumn<QString>("message");
        const QByteArray good = "msgid \"\"\nmsgstr \"Language: de\\n\"\n\nmsgid \"a\"\nmsgstr \"A\"\n";
        // Each row gives the old and template file contents and the exception message expected,
        // with "%1" standing for the temporary folder.
        QTest::newRow("illegal template line")
            << good << QByteArray("msgid \"a\"\nmsgstr \"\"\n\nmsgid \"b\"\nmsgstr \"\"\n\nmsgtxt \"x\"\n")
            << "Exception Exception in line 7:\r\nIllegal line: msgtxt \"x\"";
        QTest::newRow("duplicate msgid") << QByteArray("msgid \"a\"\nmsgstr \"1\"\n\nmsgid \"a\"\nmsgstr \"2\"\n")
                                         << QByteArray("msgid \"a\"\nmsgstr \"\"\n")
                                         << "Error in line 4 of file \"%1/de.po\"\n"
                                            "This list of translations cannot handle MsgId duplicates. "
                                            "Please remove the duplicate of \"a\".";
        // A lone byte that is not valid UTF-8 in the template; the message shows it as the
        // replacement character.
        QTest::newRow("template not UTF-8") << good << QByteArray("msgid \"a\"\nmsgstr \"\"\n\nmsgid \"\xE4\"\nmsgstr \"\"\n")
                                            << QStringLiteral("Exception EConvertError in line 4:\r\n"
                                                              "Invalid UTF-8 byte sequence: msgid \"\uFFFD\"");
    }
    void failuresLeaveNoResult()
    {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, templ);
        QFETCH(QString, message);
        QTemporaryDir dir;
        MergeRequest r;
        r.translationFile = dir.filePath(QStringLiteral("de.po"));
        r.templateFile = dir.filePath(QStringLiteral("de.pot"));
        r.resultFile = dir.filePath(QStringLiteral("de.pox"));
        writeFile(r.translationFile, old);
        writeFile(r.templateFile, templ);
        // An older result, which must survive the failed merge unchanged.
        writeFile(r.resultFile, "earlier result");
        try {
            MergeTranslation(r, {});
            // Each row must throw; returning normally fails the row.
            QFAIL("no error");
        } catch (const Exception &e) {
            // "%1/" is replaced first, so the separator after the folder is made native too, e.g.
            // "%1/de.po" → "<temp>/de.po".
            QCOMPARE(e.message(), message.replace(QLatin1String("%1/"), QDir::toNativeSeparators(dir.path() + u'/')).replace(QLatin1String("%1"), QDir::toNativeSeparators(dir.path())));
        }
        QCOMPARE(readFile(r.resultFile), QByteArray("earlier result"));
        QCOMPARE(readFile(r.translationFile), old);
        // Exactly the three files written above remain, so no partial or temporary output is left
        // in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    }

    void unwritableFolder()
    {
        REQUIRE_ENFORCED_PERMISSIONS(permissions);
        QTemporaryDir dir;
        MergeRequest r;
        r.translationFile = dir.filePath(QStringLiteral("de.po"));
        r.templateFile = dir.filePath(QStringLiteral("de.pot"));
        r.resultFile = dir.filePath(QStringLiteral("de.pox"));
        writeFile(r.translationFile, "msgid \"a\"\nmsgstr \"A\"\n");
        writeFile(r.templateFile, "msgid \"a\"\nmsgstr \"\"\n");
        // With only read and search rights the folder cannot take a new file, so writing de.pox
        // fails.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        bool failed = false;
        try {
            MergeTranslation(r, {});
        } catch (const EInOutError &e) {
            // The error must be an EInOutError that names the result file.
            failed = e.message().contains(QDir::toNativeSeparators(r.resultFile));
        }
        // Write permission is restored before the checks, because a failed QVERIFY returns at once
        // and QTemporaryDir must still be able to delete the folder.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(failed);
        QVERIFY(!QFile::exists(r.resultFile));
    }

    // The identity is shown as "<context> msgid", "<>" for an empty context, the msgid
    // alone without one; "-" when the lines hold none.
    void obsoleteEntryIdentity_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("identity");
        QTest::newRow("one line") << QStringList{"#~ msgid \"Open\"", "#~ msgstr \"Öffnen\""} << "Open";
        QTest::newRow("continuation lines")
            << QStringList{"#~ msgid \"\"", "#~ \"first part, \"", "#~ \"second part\"", "#~ msgstr \"x\""}
            << "first part, second part";
        QTest::newRow("escapes") << QStringList{"#~ msgid \"say \\\"hi\\\"\\n\"", "#~ msgstr \"\""} << "say \"hi\"\n";
        QTest::newRow("plural") << QStringList{"#~ msgid \"%d file\"", "#~ msgid_plural \"%d files\"", "#~ msgstr[0] \"\""}
                                << QStringLiteral("%d file") + QChar(0) + QStringLiteral("%d files");
        QTest::newRow("previous msgid first")
            << QStringList{"#~| msgctxt \"old\"", "#~| msgid \"older\"", "#~ msgid \"newer\"", "#~ msgstr \"\""} << "newer";
        QTest::newRow("header") << QStringList{"#~ msgid \"\"", "#~ msgstr \"Language: de\\n\""} << "";
        QTest::newRow("with context") << QStringList{"#~ msgctxt \"menu\"", "#~ msgid \"Open\"", "#~ msgstr \"\""}
                                      << "<menu> Open";
        // An empty context is kept as an empty, non-null string, which is what puts "<>" before
        // the msgid.
        QTest::newRow("empty context") << QStringList{"#~ msgctxt \"\"", "#~ msgid \"Open\""} << "<> Open";
        QTest::newRow("context alone") << QStringList{"#~ msgctxt \"menu\"", "#~ msgstr \"x\""} << "-";
        QTest::newRow("no msgid") << QStringList{"#~ msgstr \"x\""} << "-";
        QTest::newRow("broken line") << QStringList{"#~ msgid \"a", "#~ msgstr \"\""} << "-";
    }
    void obsoleteEntryIdentity()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, identity);
        const std::optional<ObsoleteEntryId> got = ObsoleteEntryIdentity(lines);
        QString shown = QStringLiteral("-");
        if (got)
            shown = (got->MsgCtxt.isNull() ? QString() : QLatin1Char('<') + got->MsgCtxt + QStringLiteral("> ")) + got->MsgId;
        QCOMPARE(shown, identity);
    }

    void previousEntryIdentity_data()
    {
        QTest::addColumn<QStringList>("comments");
        QTest::addColumn<QString>("identity");
        // Comments other than "#|" lines, such as references, are ignored.
        QTest::newRow("msgid") << QStringList{"#: a.pas:1", "#| msgid \"Opne\""} << "Opne";
        QTest::newRow("context and continuation")
            << QStringList{"#| msgctxt \"menu\"", "#| msgid \"\"", "#| \"Open \"", "#| \"file\""} << "<menu> Open file";
        QTest::newRow("plural") << QStringList{"#| msgid \"%d file\"", "#| msgid_plural \"%d files\""}
                                << QStringLiteral("%d file") + QChar(0) + QStringLiteral("%d files");
        // Without "#|" lines there is no previous entry, shown as "-".
        QTest::newRow("none") << QStringList{"#. note", "#: a.pas:1"} << "-";
        QTest::newRow("broken") << QStringList{"#| msgid \"a"} << "-";
    }
    void previousEntryIdentity()
    {
        QFETCH(QStringList, comments);
        QFETCH(QString, identity);
        const std::optional<ObsoleteEntryId> got = PreviousEntryIdentity(comments);
        QString shown = QStringLiteral("-");
        if (got)
            shown = (got->MsgCtxt.isNull() ? QString() : QLatin1Char('<') + got->MsgCtxt + QStringLiteral("> ")) + got->MsgId;
        QCOMPARE(shown, identity);
    }

    void utf8Charset_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("placeholder") << "text/plain; charset=CHARSET" << "text/plain; charset=UTF-8";
        // The parameter name is matched regardless of case and kept as written; only its value
        // changes, and what follows the charset stays.
        QTest::newRow("other charset, more after it") << "text/plain; CharSet=iso-8859-1; format=flowed"
                                                      << "text/plain; CharSet=UTF-8; format=flowed";
        QTest::newRow("UTF-8 in lower case stays") << "text/plain; charset=utf-8" << "text/plain; charset=utf-8";
        QTest::newRow("no charset") << "text/plain" << "text/plain";
        // An empty charset value is filled with UTF-8 as well.
        QTest::newRow("empty value") << "text/plain; charset=" << "text/plain; charset=UTF-8";
    }
    void utf8Charset()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(WithUtf8Charset(in), out);
        // In a header text only the Content-Type line changes.
        const QString header = QStringLiteral("Project-Id-Version: charset=X\ncontent-type: %1\nX-Other: charset=Y\n");
        QCOMPARE(HeaderTextWithUtf8Charset(header.arg(in)), header.arg(out));
    }
};

QTEST_GUILESS_MAIN(TestMergeTranslation)
#include "tst_mergetranslation.moc"
