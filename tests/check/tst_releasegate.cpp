// Release gates: the thresholds of a project's lexkit.ini, what misses them, and the
// compile, embed and check commands that hold languages to them.

#include "ProgramRun.h"
#include "TestFiles.h"
#include "assemble/EmbedAction.h"
#include "stats/ReleaseGate.h"
#include "workbench/CompileAction.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lexmint;

namespace {

// The test data is shared with the workbench tests in the sibling folder.
const QString DataDir = QStringLiteral(LEXMINT_TEST_DIR "/../workbench/data/");

// A project with the template, de translated and fr not at all, and the given
// release section.
QString makeProject(const QTemporaryDir &tmp, const QByteArray &release)
{
    // A fixed subfolder name keeps the project paths predictable inside the temporary folder.
    const QString dir = tmp.path() + QStringLiteral("/project");
    // The release text is appended after a blank line, so an empty QByteArray leaves the project
    // without a release section.
    writeFile(dir + QStringLiteral("/lexkit.ini"),
              "[lexdesk]\r\nProjectName=Demo\r\nLanguageDir=languages\r\nLanguageCount=2\r\n"
              "Language0=de,4\r\nLanguage1=fr,0\r\n\r\n" + release);
    // The template and fr share the same contents, so fr starts with nothing translated, while de
    // gets translated.po.
    writeFile(dir + QStringLiteral("/default.po"), readFile(DataDir + QStringLiteral("default.po")));
    writeFile(dir + QStringLiteral("/languages/de/default.po"), readFile(DataDir + QStringLiteral("translated.po")));
    writeFile(dir + QStringLiteral("/languages/fr/default.po"), readFile(DataDir + QStringLiteral("default.po")));
    return dir;
}

} // namespace

class TestReleaseGate : public QObject {
    Q_OBJECT

private slots:
    // A general key applies to every language, a key with a .code suffix overrides it for that
    // language, a missing or non-numeric value gives -1, and percentages are capped at 100.
    void thresholds_data()
    {
        QTest::addColumn<QByteArray>("release");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("minTranslated");
        QTest::addColumn<int>("maxFuzzy");
        QTest::newRow("no section") << QByteArray() << "de" << -1 << -1;
        QTest::newRow("every language") << QByteArray("[release]\r\nMinTranslated=90\r\nMaxFuzzy=3\r\n") << "de" << 90 << 3;
        QTest::newRow("one language overrides")
            << QByteArray("[release]\r\nMinTranslated=90\r\nMinTranslated.fr=50\r\n") << "fr" << 50 << -1;
        QTest::newRow("another language keeps the general one")
            << QByteArray("[release]\r\nMinTranslated=90\r\nMinTranslated.fr=50\r\n") << "de" << 90 << -1;
        QTest::newRow("not a number sets none") << QByteArray("[release]\r\nMaxFuzzy=many\r\n") << "de" << -1 << -1;
        QTest::newRow("above 100 is 100") << QByteArray("[release]\r\nMinTranslated=120\r\n") << "de" << 100 << -1;
    }
    void thresholds()
    {
        QFETCH(QByteArray, release);
        QFETCH(QString, code);
        QFETCH(int, minTranslated);
        QFETCH(int, maxFuzzy);
        QTemporaryDir tmp;
        // Thresholds are read for one language code, so keys with another language's suffix have
        // no effect on it.
        const ReleaseThresholds t = ReadReleaseThresholds(makeProject(tmp, release), code);
        QCOMPARE(t.minTranslatedPercent, minTranslated);
        QCOMPARE(t.maxFuzzy, maxFuzzy);
    }

    // A threshold of -1 is off; misses holds one message for each threshold that is not met.
    void misses_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("translated");
        QTest::addColumn<int>("fuzzy");
        QTest::addColumn<int>("minTranslated");
        QTest::addColumn<int>("maxFuzzy");
        QTest::addColumn<QStringList>("misses");
        QTest::newRow("met") << 10 << 9 << 0 << 90 << 0 << QStringList();
        // The fuzzy entry is subtracted from translated: 9 - 1 = 8, and 8 of 10 is 80%, which is
        // below 90.
        QTest::newRow("fuzzy ones are not translated")
            << 10 << 9 << 1 << 90 << -1 << QStringList{"80% translated (8 of 10 entries), below the minimum of 90%"};
        // 999 of 1000 is 99.9%, which is shown as 99% and still misses a minimum of 100, so the
        // percentage is not rounded up.
        QTest::newRow("99.9 is not 100")
            << 1000 << 999 << 0 << 100 << -1 << QStringList{"99% translated (999 of 1000 entries), below the minimum of 100%"};
        // 3 fuzzy entries exceed the maximum of 2, and with the minimum at -1 no translation
        // message appears.
        QTest::newRow("too many fuzzy") << 10 << 10 << 3 << -1 << 2 << QStringList{"3 fuzzy entries, more than the maximum of 2"};
        // With no thresholds nothing misses, even when nothing is translated.
        QTest::newRow("no thresholds") << 10 << 0 << 0 << -1 << -1 << QStringList();
    }
    void misses()
    {
        QFETCH(int, entries);
        QFETCH(int, translated);
        QFETCH(int, fuzzy);
        QFETCH(int, minTranslated);
        QFETCH(int, maxFuzzy);
        QFETCH(QStringList, misses);
        PoStatistics s;
        s.Entries = entries;
        s.Translated = translated;
        s.Fuzzy = fuzzy;
        // The braces give the minimum translated percentage first and the maximum fuzzy count
        // second.
        QCOMPARE(ThresholdMisses(s, {minTranslated, maxFuzzy}), misses);
    }

    // The code is the folder right above LC_MESSAGES, at any depth; a path without LC_MESSAGES
    // gives an empty code.
    void languageOfCatalogue_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("code");
        QTest::newRow("locale folder") << "locale/pt_BR/LC_MESSAGES/default.mo" << "pt_BR";
        QTest::newRow("deeper") << "plugins/locale/de/LC_MESSAGES/x.mo" << "de";
        QTest::newRow("LC_MESSAGES alone") << "lang/fr/LC_MESSAGES/default.mo" << "fr";
        QTest::newRow("none") << "default.mo" << "";
    }
    void languageOfCatalogue()
    {
        QFETCH(QString, path);
        QFETCH(QString, code);
        QCOMPARE(LanguageOfCatalogue(path), code);
    }

    void embedGateHoldsLanguagesBelowTheirThresholds()
    {
        QTemporaryDir tmp;
        const QString dir = makeProject(tmp, "[release]\r\nMinTranslated=50\r\n");
        ProjectSettings settings;
        // The gate maps a catalogue path to a message, and an empty message lets the catalogue
        // through.
        const EmbedGate gate = ProjectReleaseGate(dir, settings);
        // de meets 50%, fr misses it, and it is not a project language, so it is let through.
        QVERIFY(gate(QStringLiteral("locale/de/LC_MESSAGES/default.mo")).isEmpty());
        QVERIFY(gate(QStringLiteral("locale/fr/LC_MESSAGES/default.mo")).contains(QLatin1String("below the minimum of 50%")));
        QVERIFY(gate(QStringLiteral("locale/it/LC_MESSAGES/default.mo")).isEmpty());   // no language of the project
    }

    void compileSkipsALanguageBelowItsThresholds()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("msgfmt")).isEmpty())
            QSKIP("GNU msgfmt is not installed");
        QTemporaryDir tmp;
        // fr falls under the general 50%, while de must reach its 100% override, which the test
        // expects translated.po to meet.
        const QString dir = makeProject(tmp, "[release]\r\nMinTranslated=50\r\nMinTranslated.de=100\r\n");
        const ProgramRun r = runProgram(QStringLiteral(LEXKIT_PATH), {QStringLiteral("compile"), dir});
        QCOMPARE(r.exitCode, 0);
        // The skip message names the language, its percentage and its counts.
        QVERIFY2(r.out.contains(QLatin1String("Language fr skipped: 0% translated (0 of ")), qPrintable(r.out));
        QVERIFY(!r.out.contains(QLatin1String("Language de skipped")));
        QVERIFY(QFile::exists(dir + QStringLiteral("/locale/de/LC_MESSAGES/default.mo")));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/locale/fr/LC_MESSAGES/default.mo")));
        // A skipped language gets no .mo file, neither in the locale folder nor beside its
        // catalogue.
        QVERIFY(!QFile::exists(dir + QStringLiteral("/languages/fr/default.mo")));
    }

    void checkHoldsAProjectToItsThresholds()
    {
        QTemporaryDir tmp;
        const QString dir = makeProject(tmp, "[release]\r\nMinTranslated=50\r\n");
        ProgramRun r = runProgram(QStringLiteral(LEXKIT_PATH), {QStringLiteral("check"), QStringLiteral("--project"), dir});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QLatin1String("languages/fr/default.po:1: error: [completeness] 0% translated")),
                 qPrintable(r.out));
        // The command line's thresholds stand over the project's.
        r = runProgram(QStringLiteral(LEXKIT_PATH), {QStringLiteral("check"), QStringLiteral("--project"), dir,
                                                     QStringLiteral("--min-translated=0"), QStringLiteral("--lang=fr")});
        // With a minimum of 0 and only fr checked, nothing misses, so the exit code is 0.
        QCOMPARE(r.exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(TestReleaseGate)
#include "tst_releasegate.moc"
