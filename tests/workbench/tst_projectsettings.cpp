/*
 * Checks how a project's lexkit.ini is read and written through LoadProjectSettings,
 * SaveProjectSettings and ImportLanguageList. Each of them gets the project folder and a
 * SelectableLanguages table, which turns a stored list position back into a language code. Most
 * cases write an ini into a QTemporaryDir, load it, and compare the language list as
 * "code:options" strings, so a wrong position shows up as a wrong code. Further cases cover the
 * 16-bit word of LanguageEntry, how a folder pattern becomes a translation path, the language
 * tables read from the program's Lang folder, and the merge ini kept beside a translation. The
 * last case feeds a file that is not valid text, which load, save and import all refuse without
 * changing a byte.
 */
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "workbench/ProjectSettings.h"

#include "TestFiles.h"

#include <QTest>

using namespace lexmint;

namespace {

// "code:options" of each entry, as the list shows and stores them.
QStringList described(const QList<LanguageEntry> &entries, const SelectableLanguages &languages)
{
    QStringList out;
    // code() maps the stored list position back to a code, and optionsNumber() gives the three
    // option bits as one number; for example, auto comments plus backup print as 5.
    for (const LanguageEntry &e : entries)
        out << languages.code(e.listPosition()) + u':' + QString::number(e.optionsNumber());
    return out;
}

} // namespace

class TestProjectSettings : public QObject {
    Q_OBJECT

private slots:
    void languageList_data();
    void languageList();
    void defaultsWithoutFile();
    void saveAndLoadAgain();
    void numbersOutOfRange();
    void entryPacking();
    void translationSubdirectory_data();
    void translationSubdirectory();
    void selectableLanguageFiles();
    void importLanguageList();
    void mergeSettingsKeepOtherKeys();
    void fileWithBytesThatAreNoTextIsLeftAlone();
};

// Each row holds the text that follows a "[lexdesk]" header and the list expected back; an empty
// text means no lexkit.ini is written at all.
void TestProjectSettings::languageList_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QStringList>("expected");

    // With no list at all, the project gets German alone with options 0.
    QTest::newRow("no list") << QByteArray() << QStringList{"de:0"};
    // A code with no number gets options 4, which is the backup alone (entryPacking shows that
    // CreateBackup is the 4 in 5).
    QTest::newRow("code without options") << QByteArray("LanguageCount=1\nLanguage0=fr\n") << QStringList{"fr:4"};
    QTest::newRow("options no number") << QByteArray("LanguageCount=1\nLanguage0=fr,abc\n") << QStringList{"fr:4"};
    QTest::newRow("first of the list") << QByteArray("LanguageCount=1\nLanguage0=bg,3\n") << QStringList{"bg:3"};
    // Only the text up to the next comma counts, and the blank before 5 is accepted, so "sv, 5,9"
    // gives 5 rather than 9 or 59.
    QTest::newRow("options up to the next comma")
        << QByteArray("LanguageCount=1\nLanguage0=sv, 5,9\n") << QStringList{"sv:5"};
    QTest::newRow("any letter case") << QByteArray("LanguageCount=1\nLanguage0=DE,1\n") << QStringList{"de:1"};
    // An entry whose code the table does not know is dropped rather than kept with a position that
    // points nowhere.
    QTest::newRow("unknown code dropped")
        << QByteArray("LanguageCount=2\nLanguage0=xx,1\nLanguage1=de,2\n") << QStringList{"de:2"};
    QTest::newRow("empty code dropped") << QByteArray("LanguageCount=2\nLanguage0=,1\nLanguage1=it,2\n")
                                        << QStringList{"it:2"};
    // Language1 and Language2 are absent, and reading goes on to Language3 instead of stopping at
    // the first gap.
    QTest::newRow("missing keys skipped")
        << QByteArray("LanguageCount=5\nLanguage0=de,1\nLanguage3=fr,2\n") << QStringList{"de:1", "fr:2"};
    QTest::newRow("keys beyond the count ignored")
        << QByteArray("LanguageCount=1\nLanguage0=de,1\nLanguage1=fr,2\n") << QStringList{"de:1"};
    // A count as large as an int can hold still yields just the one entry that is present.
    QTest::newRow("huge count") << QByteArray("LanguageCount=2147483647\nLanguage0=nl,6\n") << QStringList{"nl:6"};
    QTest::newRow("same code twice kept")
        << QByteArray("LanguageCount=2\nLanguage0=de,1\nLanguage1=de,2\n") << QStringList{"de:1", "de:2"};
    // Only three bits survive. 9 is binary 1001 and keeps 001, which is 1; -1 has every bit set
    // and keeps 111, which is 7.
    QTest::newRow("options beyond three bits") << QByteArray("LanguageCount=2\nLanguage0=de,9\nLanguage1=fr,-1\n")
                                               << QStringList{"de:1", "fr:7"};
    // The older form is used when there is no LanguageCount. Its numbers count from one, so 4 is
    // position 3, the row displayTexts shows as "de - German". Codes are taken as they are, and
    // options are 0.
    QTest::newRow("older form by number and code")
        << QByteArray("SelectedLanguages=4,fr\n") << QStringList{"de:0", "fr:0"};
    // 1 is position 0 (bg) and 29 is position 28 (zh). 30 would be position 29, which the built-in
    // table gives to qps, and the result leaves it out.
    QTest::newRow("older form ends of the table") << QByteArray("SelectedLanguages=1,29,30\n")
                                                  << QStringList{"bg:0", "zh:0"};
    QTest::newRow("older form empty") << QByteArray("SelectedLanguages=\n") << QStringList{"de:0"};
    // With both forms present, the counted list wins and SelectedLanguages is ignored.
    QTest::newRow("older form only without a count")
        << QByteArray("LanguageCount=1\nLanguage0=it,1\nSelectedLanguages=fr\n") << QStringList{"it:1"};
    // If every entry is dropped, the project falls back to the same German default as when there
    // is no list.
    QTest::newRow("nothing usable") << QByteArray("LanguageCount=1\nLanguage0=xx,1\n") << QStringList{"de:0"};
}

void TestProjectSettings::languageList()
{
    QFETCH(QByteArray, section);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    // An empty section means no file at all, not an empty lexkit.ini.
    if (!section.isEmpty())
        writeFile(dir.filePath(QStringLiteral("lexkit.ini")), "[lexdesk]\n" + section);
    const SelectableLanguages languages;
    const ProjectSettings s = LoadProjectSettings(dir.path(), languages);
    QCOMPARE(described(s.languages, languages), expected);
    // Every row expects the first entry to be the selected one after loading.
    QCOMPARE(s.selected, 0);
}

void TestProjectSettings::defaultsWithoutFile()
{
    QTemporaryDir dir;
    // The third argument is the translation folder pattern used when the project has none of its
    // own.
    const ProjectSettings s = LoadProjectSettings(dir.path(), SelectableLanguages(), QStringLiteral("lang"));
    QCOMPARE(s.recurse, false);
    QCOMPARE(s.usemask, true);
    QCOMPARE(s.CodePage, SourceEncoding::UsAscii);
    QCOMPARE(s.mask, QStringLiteral("*.pas *.dfm *.inc *.rc *.xfm *.dpr"));
    // domain() is "default" unless nodefault is set together with an output name, as
    // saveAndLoadAgain shows.
    QCOMPARE(s.domain(), QStringLiteral("default"));
    QCOMPARE(s.LanguageDir, QStringLiteral("lang"));
    QCOMPARE(s.StartEditor, true);
    QCOMPARE(s.SimMeasure, 5);
    QCOMPARE(s.SimilarMethod, SimilarityMethod::Text);
    QVERIFY(s.Compendia.isEmpty());
    // Without a file, CopyPath is the project folder itself.
    QCOMPARE(s.CopyPath, dir.path());
    // Loading never creates the settings file.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("lexkit.ini"))));
}

void TestProjectSettings::saveAndLoadAgain()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lexkit.ini"));
    // The file has CRLF lines, a comment before the section, a key the loader does not know,
    // backslash paths, and only the older SelectedLanguages form of the list.
    writeFile(file, "; kept comment\r\n[lexdesk]\r\nSelectedLanguages=4,fr\r\nFutureKey=kept\r\n"
                    "CopyPath=C:\\Projects\\bin\r\nLanguageDir=lang\\%s\r\n");
    const SelectableLanguages languages;
    ProjectSettings s = LoadProjectSettings(dir.path(), languages);
    // Backslashes become forward slashes on load, both in paths and in the folder pattern.
    QCOMPARE(s.CopyPath, QStringLiteral("C:/Projects/bin"));
    QCOMPARE(s.LanguageDir, QStringLiteral("lang/%s"));
    s.recurse = true;
    s.exclude = QStringLiteral("old,backup");
    s.CodePage = SourceEncoding::Utf8;
    s.nodefault = true;
    s.output = QStringLiteral("units");
    s.sort = true;
    s.ProjectName = QStringLiteral("Demo 1.2");
    s.SimMeasure = 7;
    s.SimilarMethod = SimilarityMethod::SoundAlike;
    s.Compendia = QStringList{QStringLiteral("../team/glossary.po"), QStringLiteral("/srv/po/other product.po")};
    // Positions 0 and 1 hold de and fr, taken from the older "4,fr".
    s.languages[0].setOptionsNumber(5);
    // The incomplete mark is set here only to check that it is not written.
    s.languages[1].setIncomplete(true);
    SaveProjectSettings(dir.path(), s, languages);

    const IniFile ini(file);
    // Saving writes the counted form and removes the older key, while the unknown key and the
    // leading comment are kept.
    QVERIFY(!ini.hasKey(QStringLiteral("lexdesk"), QStringLiteral("SelectedLanguages")));
    QCOMPARE(ini.readString(QStringLiteral("lexdesk"), QStringLiteral("FutureKey")), QStringLiteral("kept"));
    QCOMPARE(ini.readString(QStringLiteral("lexdesk"), QStringLiteral("Language0")), QStringLiteral("de,5"));
    // "fr,0": only the options number is stored, not the incomplete mark.
    QCOMPARE(ini.readString(QStringLiteral("lexdesk"), QStringLiteral("Language1")), QStringLiteral("fr,0"));
    QVERIFY(readFile(file).startsWith("; kept comment\r\n"));

    const ProjectSettings again = LoadProjectSettings(dir.path(), languages);
    QCOMPARE(again.recurse, true);
    QCOMPARE(again.exclude, s.exclude);
    QCOMPARE(again.CodePage, SourceEncoding::Utf8);
    // With nodefault set, the output name becomes the domain.
    QCOMPARE(again.domain(), QStringLiteral("units"));
    QCOMPARE(again.sort, true);
    QCOMPARE(again.ProjectName, s.ProjectName);
    QCOMPARE(again.SimMeasure, 7);
    QCOMPARE(again.SimilarMethod, SimilarityMethod::SoundAlike);
    QCOMPARE(again.Compendia, s.Compendia);
    // Compendia are joined with semicolons, and the blank inside a file name stays as it is.
    QCOMPARE(ini.readString(QStringLiteral("lexdesk"), QStringLiteral("Compendia")),
             QStringLiteral("../team/glossary.po;/srv/po/other product.po"));
    QCOMPARE(described(again.languages, languages), QStringList({"de:5", "fr:0"}));
    QVERIFY(!again.languages[1].incomplete());

    // The domain name is kept only while another domain is chosen.
    s.nodefault = false;
    // With nodefault cleared, the output key of the lexkit section reads back empty rather than as
    // the default "x" passed to readString, so the next load falls back to "default".
    SaveProjectSettings(dir.path(), s, languages);
    QCOMPARE(IniFile(file).readString(QStringLiteral("lexkit"), QStringLiteral("output"), QStringLiteral("x")),
             QString());
    QCOMPARE(LoadProjectSettings(dir.path(), languages).domain(), QStringLiteral("default"));
}

void TestProjectSettings::numbersOutOfRange()
{
    QTemporaryDir dir;
    const SelectableLanguages languages;
    writeFile(dir.filePath(QStringLiteral("lexkit.ini")), "[lexdesk]\nSimMeasure=2\n[lexmintkit]\nCodePage=7\n");
    ProjectSettings s = LoadProjectSettings(dir.path(), languages);
    // A SimMeasure below the range is raised to MinSimMeasure and one above it is lowered to
    // MaxSimMeasure. A CodePage outside the known values, 7 or -1, falls back to UsAscii instead.
    QCOMPARE(s.SimMeasure, MinSimMeasure);
    QCOMPARE(s.CodePage, SourceEncoding::UsAscii);
    writeFile(dir.filePath(QStringLiteral("lexkit.ini")), "[lexdesk]\nSimMeasure=99\n[lexmintkit]\nCodePage=-1\n");
    s = LoadProjectSettings(dir.path(), languages);
    QCOMPARE(s.SimMeasure, MaxSimMeasure);
    QCOMPARE(s.CodePage, SourceEncoding::UsAscii);
}

void TestProjectSettings::entryPacking()
{
    LanguageEntry e(28, 0);
    e.setIncomplete(true);
    e.setOption(LanguageEntry::CreateBackup, true);
    e.setOption(LanguageEntry::KeepAutoComments, true);
    // The word keeps the list position in the low 12 bits (28), the incomplete flag at 0x1000, and
    // the option bits from bit 13 on. Options 5 give 28 + 4096 + 40960 = 45084.
    QCOMPARE(e.word(), quint16(28 | 0x1000 | (5 << 13)));
    QCOMPARE(e.optionsNumber(), 5);
    QVERIFY(e.keepAutoComments() && !e.keepObsolete() && e.createBackup());
    e.setOption(LanguageEntry::CreateBackup, false);
    // Clearing CreateBackup takes 5 to 1, so CreateBackup is the 4 and KeepAutoComments the 1; the
    // position and the mark are untouched.
    QCOMPARE(e.optionsNumber(), 1);
    QCOMPARE(e.listPosition(), 28);
    QVERIFY(e.incomplete());
    // A position that does not fit in 12 bits comes back as 4095; wrapping would have given 904
    // for 5000.
    QCOMPARE(LanguageEntry(5000, 0).listPosition(), 4095);
}

void TestProjectSettings::translationSubdirectory_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("subdirectory");

    QTest::newRow("default") << "languages" << "languages/de";
    // A trailing backslash is not doubled; it becomes the slash before the code.
    QTest::newRow("trailing delimiter") << "languages\\" << "languages/de";
    // %s is replaced by the code where it stands, so the code can sit in the middle of the path.
    QTest::newRow("placeholder") << "po\\%s\\LC_MESSAGES" << "po/de/LC_MESSAGES";
    QTest::newRow("upper-case placeholder") << "locale/%S" << "locale/de";
    // An empty pattern leaves just the code.
    QTest::newRow("empty") << "" << "de";
}

void TestProjectSettings::translationSubdirectory()
{
    QFETCH(QString, pattern);
    QFETCH(QString, subdirectory);
    QCOMPARE(TranslationSubdirectory(pattern, QStringLiteral("de")), subdirectory);
    // TranslationPath puts the project folder before the subdirectory and the domain plus ".po"
    // after it. For example, "/p" with "po/de/LC_MESSAGES" and "default" gives
    // /p/po/de/LC_MESSAGES/default.po.
    QCOMPARE(TranslationPath(QStringLiteral("/p"), pattern, QStringLiteral("de"), QStringLiteral("default")),
             QStringLiteral("/p/") + subdirectory + QStringLiteral("/default.po"));
}

void TestProjectSettings::selectableLanguageFiles()
{
    QTemporaryDir program;
    // The 29 languages, then the pseudo-language.
    const SelectableLanguages builtIn = SelectableLanguages::load(program.path(), QStringLiteral("de"));
    QCOMPARE(builtIn.count(), 30);
    QCOMPARE(builtIn.code(29), QStringLiteral("qps"));
    // A default-constructed table is the built-in one too.
    QCOMPARE(SelectableLanguages().displayTexts().at(3), QStringLiteral("de - German"));

    writeFile(program.filePath(QStringLiteral("Lang/languages.en")), "en - English\r\nfr - French\r\n\r\n\r\n");
    // Only an English file exists, so a German user interface falls back to it, and the two
    // trailing empty lines add no entries.
    SelectableLanguages list = SelectableLanguages::load(program.path(), QStringLiteral("de"));
    QCOMPARE(list.displayTexts(), QStringList({"en - English", "fr - French"}));

    writeFile(program.filePath(QStringLiteral("Lang/languages.de")),
              "\xEF\xBB\xBF" "de - Deutsch\nes-Spanisch\nohne Bindestrich\nde-at - \xC3\x96sterreich\n");
    list = SelectableLanguages::load(program.path(), QStringLiteral("de"));
    QCOMPARE(list.count(), 4);
    QCOMPARE(list.code(0), QStringLiteral("de"));
    QCOMPARE(list.name(1), QStringLiteral("Spanisch"));
    // A line without a dash is kept as an entry with an empty code.
    QCOMPARE(list.code(2), QString());
    // The line is split at its first dash, so the name keeps everything after "de-", blanks
    // trimmed.
    QCOMPARE(list.name(3), QString::fromUtf8("at - \xC3\x96sterreich"));
    // find ignores letter case and returns the position, or -1 when the code is absent.
    QCOMPARE(list.find(QStringLiteral("ES")), 1);
    QCOMPARE(list.find(QStringLiteral("fr")), -1);
    // A user interface language given with its country finds the language's own list.
    QCOMPARE(SelectableLanguages::load(program.path(), QStringLiteral("de-DE")).count(), 4);
    QCOMPARE(SelectableLanguages::load(program.path(), QStringLiteral("de_AT")).count(), 4);
}

void TestProjectSettings::importLanguageList()
{
    QTemporaryDir other;
    const SelectableLanguages languages;
    // A folder without lexkit.ini is an open error, not an empty list.
    QVERIFY_THROWS_EXCEPTION(EFOpenError, ImportLanguageList(other.path(), languages));
    writeFile(other.filePath(QStringLiteral("lexkit.ini")),
              "[lexdesk]\nLanguageCount=2\nLanguage0=sv,2\nLanguage1=xx,1\nSelectedLanguages=fr\n");
    // The unknown xx is dropped, and the older key beside the count is ignored.
    QCOMPARE(described(ImportLanguageList(other.path(), languages), languages), QStringList{"sv:2"});
    // The older form is not read by an import.
    writeFile(other.filePath(QStringLiteral("lexkit.ini")), "[lexdesk]\nSelectedLanguages=fr\n");
    // Unlike loading, an import does not read the older form, and it gives an empty list rather
    // than the German default.
    QCOMPARE(ImportLanguageList(other.path(), languages).size(), 0);
}

void TestProjectSettings::mergeSettingsKeepOtherKeys()
{
    QTemporaryDir dir;
    const QString translation = dir.filePath(QStringLiteral("languages/de/default.po"));
    // The merge settings go beside the translation, under the same base name with .ini.
    const QString iniPath = dir.filePath(QStringLiteral("languages/de/default.ini"));
    writeFile(iniPath, "[Lexfuse]\r\nTemplateCodePage=1252\r\ncreatebackup=1\r\n[Other]\r\nx=y\r\n");
    // The auto-comment and obsolete options are set, without the backup.
    LanguageEntry e(3, LanguageEntry::KeepAutoComments | LanguageEntry::KeepObsolete);
    e.setIncomplete(true);
    WriteMergeSettings(translation, e);
    const IniFile ini(iniPath);
    // createbackup follows the entry and overwrites the 1 already there.
    QCOMPARE(ini.readString(QStringLiteral("Lexfuse"), QStringLiteral("createbackup")), QStringLiteral("0"));
    QCOMPARE(ini.readString(QStringLiteral("Lexfuse"), QStringLiteral("MergeAutoComments")), QStringLiteral("1"));
    QCOMPARE(ini.readString(QStringLiteral("Lexfuse"), QStringLiteral("ObsoleteTranslations")), QStringLiteral("1"));
    // Keys the entry has nothing to say about, and other sections, are kept.
    QCOMPARE(ini.readString(QStringLiteral("Lexfuse"), QStringLiteral("TemplateCodePage")), QStringLiteral("1252"));
    QCOMPARE(ini.readString(QStringLiteral("Other"), QStringLiteral("x")), QStringLiteral("y"));
}

void TestProjectSettings::fileWithBytesThatAreNoTextIsLeftAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lexkit.ini"));
    const QByteArray bytes("\xEF\xBB\xBF[lexdesk]\r\nProjectName=Demo\r\nLanguageCount=1\r\nLanguage0=fr,\xC3\r\n");
    writeFile(path, bytes);
    const SelectableLanguages languages;
    try {
        LoadProjectSettings(dir.path(), languages);
        // Reaching QFAIL would mean the load accepted the file.
        QFAIL("the file was read");
    } catch (const EInOutError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("line 4")), qPrintable(e.message()));
        // The message names the file in the platform's separators.
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
    }
    QVERIFY_THROWS_EXCEPTION(EInOutError, SaveProjectSettings(dir.path(), ProjectSettings(), languages));
    QVERIFY_THROWS_EXCEPTION(EInOutError, ImportLanguageList(dir.path(), languages));
    // Neither the failed save nor the failed import changed a byte.
    QCOMPARE(readFile(path), bytes);
}

QTEST_GUILESS_MAIN(TestProjectSettings)
#include "tst_projectsettings.moc"
