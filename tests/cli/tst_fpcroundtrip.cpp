// A Free Pascal program localised by the suite end to end: built with fpc (whose unit
// output folder receives the compiler's .rsj records), its template made by lexkit
// extract with "Keep carriage returns", every entry translated, lexkit compile, and
// the program run with Free Pascal's own gettext unit (TranslateResourceStrings and
// TMOFile lookups). Every string must come out translated: the template's msgids are
// exactly what the compiled program looks up. Skips where fpc is not installed.

#include "../common/ProgramRun.h"
#include "catalog/PoEntryList.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lexmint;

namespace {

const QString FixtureDir = QStringLiteral(LEXMINT_TEST_DIR "/fpcprogram");
const QString Marker = QStringLiteral("[de] ");

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The program's output: name=value per line, with CR and LF spelt \r and \n.
QMap<QString, QString> shownStrings(const QString &out)
{
    QMap<QString, QString> values;
    for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            values.insert(line.left(eq), line.mid(eq + 1));
    }
    return values;
}

} // namespace

class TestFpcRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void everyStringIsTranslatedAtRunTime();
};

void TestFpcRoundTrip::everyStringIsTranslatedAtRunTime()
{
    const QString fpc = QStandardPaths::findExecutable(QStringLiteral("fpc"));
    if (fpc.isEmpty())
        QSKIP("fpc is not installed (apt-get install fp-compiler fp-units-rtl fp-units-fcl)");
    if (QStandardPaths::findExecutable(QStringLiteral("msgfmt")).isEmpty())
        QSKIP("GNU msgfmt is not installed");

    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString project = work.filePath(QStringLiteral("project"));
    QVERIFY(QDir().mkpath(project + QStringLiteral("/lib")));
    for (const QString &name : QDir(FixtureDir).entryList(QDir::Files))
        QVERIFY(QFile::copy(FixtureDir + u'/' + name, project + u'/' + name));

    const ProgramRun build = runProgram(fpc, {QStringLiteral("-FUlib"), QStringLiteral("-FE."), QStringLiteral("demo.lpr")},
                                        {.workDir = project});
    if (build.out.contains(QLatin1String("Can't find unit gettext")))
        QSKIP("Free Pascal's gettext unit is not installed (apt-get install fp-units-fcl)");
    QVERIFY2(build.exitCode == 0, qPrintable(build.out + build.err));
    QVERIFY(QFileInfo::exists(project + QStringLiteral("/lib/strs.rsj")));

    QVERIFY(writeFile(project + QStringLiteral("/lexkit.ini"),
                      "[lexmintkit]\r\nCodePage=2\r\ncompileroutput=lib\r\n[lexkit]\r\nmask=*.pas *.lpr\r\n"
                      "overwrite=1\r\n[lexdesk]\r\nLanguageDir=languages\r\nLanguageCount=1\r\nLanguage0=de,0\r\n"));
    const ProgramRun extract = runProgram(QStringLiteral(LEXKIT_PATH), {QStringLiteral("extract"), project,
                                                                        QStringLiteral("--keep-cr")});
    QVERIFY2(extract.exitCode == 0, qPrintable(extract.out + extract.err));
    QVERIFY2(!extract.out.contains(QLatin1String("* ")), qPrintable(extract.out));

    // Every entry translated: the marker in front of the English text.
    TPoEntryList catalogue;
    QCOMPARE(catalogue.LoadFromFile(project + QStringLiteral("/default.po")), 0);
    int translated = 0;
    for (TPoEntry *entry : catalogue.Select([](const TPoEntry &) { return true; }, TPoEntryList::Order::Added)) {
        if (IsHeaderEntry(*entry))
            continue;
        entry->MsgStr = Marker + entry->MsgId;
        ++translated;
    }
    QVERIFY(translated > 0);
    QVERIFY(QDir().mkpath(project + QStringLiteral("/languages/de")));
    catalogue.SaveToFile(project + QStringLiteral("/languages/de/default.po"), true);

    const ProgramRun compile = runProgram(QStringLiteral(LEXKIT_PATH), {QStringLiteral("compile"), project});
    QVERIFY2(compile.exitCode == 0, qPrintable(compile.out + compile.err));
    const QString mo = project + QStringLiteral("/locale/de/LC_MESSAGES/default.mo");
    QVERIFY2(QFileInfo::exists(mo), qPrintable(compile.out));

    const ProgramRun run = runProgram(project + QStringLiteral("/demo"), {mo}, {.workDir = project});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    const QMap<QString, QString> shown = shownStrings(run.out);
    QCOMPARE(shown.size(), 16);   // every Show line of demo.lpr
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QVERIFY2(it.value().startsWith(Marker), qPrintable(QStringLiteral("not translated: %1=%2").arg(it.key(), it.value())));
    // The values themselves, line ends and all.
    QCOMPARE(shown.value(QStringLiteral("rsCrLf")), Marker + QStringLiteral("Wrong password!\\r\\nPlease try again!"));
    QCOMPARE(shown.value(QStringLiteral("rsLoneCr")), Marker + QStringLiteral("Wrong password!\\rPlease try again!"));
    QCOMPARE(shown.value(QStringLiteral("rsOtherUnit")), Marker + QStringLiteral("Welcome to Lexmint"));
    QCOMPARE(shown.value(QStringLiteral("rsFormat")), Marker + QStringLiteral("1 of 2 files copied"));
    QCOMPARE(shown.value(QStringLiteral("rsUmlaut")), Marker + QStringLiteral("Größe"));
    QCOMPARE(shown.value(QStringLiteral("callConst")), Marker + QStringLiteral("Lexmint is ready"));
}

QTEST_GUILESS_MAIN(TestFpcRoundTrip)
#include "tst_fpcroundtrip.moc"
