/*
 * Tests the startup code: resolveStartup, fed a made-up StartupContext, turns command-line
 * options, a settings folder and an optional configuration file name into the program's paths and
 * interface language. Each _data slot builds rows, and the matching slot runs one row through a
 * context from context() and compares the resulting StartupValues. Other slots check environment
 * expansion, the real process context, InitPaths publishing its values once, GetAppPaths creating
 * folders, MakeFileName and the version texts. The language tests write configuration files into
 * temporary folders, so the file lookup runs against real files.
 */
#include "frame/AppPaths.h"
#include "frame/InitProg.h"
#include "frame/VersionInfo.h"
#include "platform/Errors.h"

#include "TestFiles.h"
#include "lexmint_version.h"

#include <QTest>

using namespace lexmint;

namespace {

// Program folder with its trailing slash; PrgPath is expected to equal it, and portable
// configuration files land in it.
const QString Prg = QStringLiteral("/opt/lexmint/bin/");
const QString Roaming = QStringLiteral("/home/u/.config");
// Default configuration file: the roaming folder, the settings folder passed to resolveStartup,
// the program name and ".cfg".
const QString DefaultCfg = QStringLiteral("/home/u/.config/Lexdesk/lexdesk.cfg");

// Names in any letter case, as the process environment is read.
QString fakeEnvironment(const QString &name)
{
    // Names compare without regard to case, so "%home%" expands like "%HOME%"; an unknown name
    // gives an empty string, which the missing-variable rows expect to remove the reference.
    if (name.compare(u"HOME", Qt::CaseInsensitive) == 0)
        return QStringLiteral("/home/u");
    if (name.compare(u"TOOLS", Qt::CaseInsensitive) == 0)
        return QStringLiteral("/opt/tools");
    return {};
}

// Fixed values keep the results independent of the machine; the language tests pass a temporary
// roaming folder instead of the default.
StartupContext context(const QStringList &arguments, const QString &roaming = Roaming)
{
    StartupContext c;
    c.executable = Prg + QStringLiteral("lexdesk");
    c.arguments = arguments;
    c.roamingAppData = roaming;
    c.currentDir = QStringLiteral("/work/proj");
    c.systemUiLanguage = QStringLiteral("de-DE");
    // The lookup is a function, so the tests can swap the process environment for fakeEnvironment.
    c.environment = fakeEnvironment;
    return c;
}


// Builds a UTF-16 file body: the little-endian byte-order mark, then each code unit low byte
// first, so 'A' (0x0041) becomes 41 00.
QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE");
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Option names start with one or two hyphens, match in any letter case and may be shortened
    // ("-P", "-i:"); a name longer than the keyword, or one starting with a slash, is taken as no
    // option. -ini needs a colon, and its value is everything after the first colon.
    void configLocation_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("cfgName");

        QTest::newRow("no options") << QStringList{} << DefaultCfg;
        QTest::newRow("other arguments") << QStringList{"de.po", "-noedit", "-x:y"} << DefaultCfg;
        QTest::newRow("portable") << QStringList{"-portable"} << Prg + "lexdesk.cfg";
        QTest::newRow("portable, two hyphens") << QStringList{"--portable"} << Prg + "lexdesk.cfg";
        QTest::newRow("portable abbreviated") << QStringList{"-P"} << Prg + "lexdesk.cfg";
        QTest::newRow("portable with colon is no option") << QStringList{"-portable:x"} << DefaultCfg;
        QTest::newRow("name longer than keyword") << QStringList{"-portables"} << DefaultCfg;
        QTest::newRow("slash begins a path") << QStringList{"/portable", "/ini:/x/"} << DefaultCfg;
        QTest::newRow("bare hyphens") << QStringList{"-", "--"} << DefaultCfg;
        // With -portable the ini name's base moves into the program folder with ".cfg":
        // settings.ini becomes /opt/lexmint/bin/settings.cfg, whichever option comes first.
        QTest::newRow("portable, ini name") << QStringList{"-portable", "-ini:settings.ini"} << Prg + "settings.cfg";
        QTest::newRow("ini name, portable") << QStringList{"-ini:settings.ini", "-portable"} << Prg + "settings.cfg";
        // Without -portable a bare file name changes nothing; only a folder part moves the file,
        // and the name stays lexdesk.cfg.
        QTest::newRow("ini name alone keeps default") << QStringList{"-ini:settings.ini"} << DefaultCfg;
        QTest::newRow("ini folder from environment") << QStringList{"-ini:%HOME%/Other/"} << "/home/u/Other/lexdesk.cfg";
        QTest::newRow("environment name in any case, backslashes")
            << QStringList{"-ini:%home%\\Other\\"} << "/home/u/Other/lexdesk.cfg";
        QTest::newRow("absolute file, not portable") << QStringList{"-ini:/conf/x.ini"} << "/conf/lexdesk.cfg";
        // Only with -portable does the ini file name replace the program name: /conf/x.ini gives
        // /conf/x.cfg here, but /conf/lexdesk.cfg without it.
        QTest::newRow("absolute file, portable") << QStringList{"-portable", "-ini:/conf/x.ini"} << "/conf/x.cfg";
        // A relative folder counts from the program folder when portable and from the current
        // directory otherwise; backslashes become slashes.
        QTest::newRow("relative folder, portable") << QStringList{"-portable", "-ini:conf\\x.ini"} << Prg + "conf/x.cfg";
        QTest::newRow("relative folder, not portable") << QStringList{"-ini:conf/x.ini"} << "/work/proj/conf/lexdesk.cfg";
        QTest::newRow("upper-case option name") << QStringList{"-INI:/cfg/"} << "/cfg/lexdesk.cfg";
        QTest::newRow("ini abbreviated") << QStringList{"-i:/cfg/"} << "/cfg/lexdesk.cfg";
        QTest::newRow("ini without colon ignored") << QStringList{"-ini", "-ini/cfg/"} << DefaultCfg;
        // The last option that sets a folder wins: a later -ini overrides the program folder
        // -portable chose, while a later -portable leaves an earlier -ini folder.
        QTest::newRow("later ini replaces portable folder") << QStringList{"-portable", "-ini:/a/"} << "/a/lexdesk.cfg";
        QTest::newRow("portable keeps earlier ini") << QStringList{"-ini:/a/", "-portable"} << "/a/lexdesk.cfg";
        QTest::newRow("last ini counts") << QStringList{"-ini:/a/", "-ini:/b/"} << "/b/lexdesk.cfg";
        // An unknown variable expands to nothing, so "%NOPE%/x/" leaves "/x/"; a single percent
        // sign stays as typed.
        QTest::newRow("missing variable") << QStringList{"-ini:%NOPE%/x/"} << "/x/lexdesk.cfg";
        QTest::newRow("unclosed percent") << QStringList{"-ini:/a/%HOME/"} << "/a/%HOME/lexdesk.cfg";
        QTest::newRow("value keeps later colons") << QStringList{"-ini:/a:b/"} << "/a:b/lexdesk.cfg";
    }
    // The empty third argument means no configuration file name is given, so the program name is
    // used.
    void configLocation()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, cfgName);
        const StartupValues v = resolveStartup(context(arguments), QStringLiteral("Lexdesk/"), {});
        QCOMPARE(v.CfgName, cfgName);
        // The options move the configuration file only; the settings folder stays.
        QCOMPARE(v.AppSubDir, QStringLiteral("Lexdesk/"));
        QCOMPARE(v.PrgPath, Prg);
        QCOMPARE(v.PrgName, QStringLiteral("lexdesk"));
    }

    // A relative settings folder goes under the roaming folder, with backslashes turned into
    // slashes; an absolute folder gives an empty AppSubDir and holds the file itself. A given file
    // name replaces the program-name file, a full stop inside the program name stays, and ".exe"
    // is dropped.
    void settingsFolder_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("cfgFile");
        QTest::addColumn<QString>("appSubDir");
        QTest::addColumn<QString>("cfgName");

        QTest::newRow("relative, backslash") << "/opt/bin/lexpair" << "Lexdesk\\" << "" << "Lexdesk/"
                                             << Roaming + "/Lexdesk/lexpair.cfg";
        QTest::newRow("named configuration") << "/opt/bin/lexpair" << "Lexdesk/" << "x.cfg" << "Lexdesk/"
                                             << Roaming + "/Lexdesk/x.cfg";
        QTest::newRow("absolute folder") << "/opt/bin/lexpair" << "/etc/lexmint" << "" << ""
                                         << "/etc/lexmint/lexpair.cfg";
        QTest::newRow("full stop in program name") << "/opt/bin/my.tool" << "Lexdesk/" << "" << "Lexdesk/"
                                                   << Roaming + "/Lexdesk/my.tool.cfg";
        QTest::newRow("windows executable") << "C:/Tools/Lexpair.exe" << "Lexdesk/" << "" << "Lexdesk/"
                                            << Roaming + "/Lexdesk/Lexpair.cfg";
    }
    void settingsFolder()
    {
        QFETCH(QString, executable);
        QFETCH(QString, folder);
        QFETCH(QString, cfgFile);
        QFETCH(QString, appSubDir);
        QFETCH(QString, cfgName);
        StartupContext c = context({});
        c.executable = executable;
        const StartupValues v = resolveStartup(c, folder, cfgFile);
        QCOMPARE(v.AppSubDir, appSubDir);
        QCOMPARE(v.CfgName, cfgName);
    }

    // Each %name% pair is replaced, and the scan goes on after the closing sign: in "%x%HOME%" the
    // pair "%x%" expands to nothing, and the "HOME%" left over has a single percent sign, so it
    // stays.
    void expandEnvironment_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("one") << "%HOME%/x" << "/home/u/x";
        QTest::newRow("two") << "%TOOLS%:%HOME%" << "/opt/tools:/home/u";
        QTest::newRow("every occurrence, any case") << "%home%/a/%HOME%" << "/home/u/a//home/u";
        QTest::newRow("missing variable") << "a%NOPE%b" << "ab";
        QTest::newRow("unclosed") << "a%HOME" << "a%HOME";
        QTest::newRow("unclosed after a pair") << "%HOME%/%x" << "/home/u/%x";
        QTest::newRow("scan continues after closing sign") << "%x%HOME%" << "HOME%";
        QTest::newRow("no percent") << "/plain/path" << "/plain/path";
    }
    void expandEnvironment()
    {
        QFETCH(QString, value);
        QFETCH(QString, expanded);
        QCOMPARE(lexmint::expandEnvironment(value, fakeEnvironment), expanded);
    }

    // Sets a real variable, so the lookup StartupContext::fromProcess builds is checked against
    // the running process; names match in any case, and an unset name gives a null string.
    void processEnvironmentIgnoresCase()
    {
        qputenv("LEXMINT_TEST_FOLDER", "/srv/cfg");
        const StartupContext c = StartupContext::fromProcess();
        QCOMPARE(c.environment(QStringLiteral("LEXMINT_TEST_FOLDER")), QStringLiteral("/srv/cfg"));
        QCOMPARE(c.environment(QStringLiteral("Lexmint_Test_Folder")), QStringLiteral("/srv/cfg"));
        QCOMPARE(c.environment(QStringLiteral("LEXMINT_NO_SUCH_VARIABLE")), QString());
    }

    // The language comes from a -lang or -l option with a non-empty value, else from LangID in the
    // [Language] section of the configuration file, else from the system language. TwoLetter cuts
    // a code to its first subtag ("pt-BR" to "pt"); for the system language the rows expect some
    // mapping too, "nb-NO" to "no" and "he-IL" to "en".
    void language_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("cfgFile");   // empty: no file
        QTest::addColumn<QString>("systemLanguage");
        QTest::addColumn<bool>("twoLetter");
        QTest::addColumn<QString>("langCode");

        const QByteArray es = "[Language]\r\nLangID=es\r\n";
        QTest::newRow("option") << QStringList{"-l:fr"} << es << "de-DE" << false << "fr";
        QTest::newRow("option, two-letter") << QStringList{"-l:fr"} << es << "de-DE" << true << "fr";
        QTest::newRow("option, two hyphens") << QStringList{"--lang:fr"} << es << "de-DE" << false << "fr";
        QTest::newRow("slash begins a path, no option") << QStringList{"/lang:fr"} << es << "de-DE" << false << "es";
        QTest::newRow("full option value") << QStringList{"-lang:pt-BR"} << QByteArray() << "de-DE" << false << "pt-BR";
        QTest::newRow("option cut to two letters") << QStringList{"-lang:pt-BR"} << QByteArray() << "de-DE" << true << "pt";
        QTest::newRow("empty option value") << QStringList{"-lang:"} << es << "de-DE" << false << "es";
        // "-language:it" is longer than the option name, and "-lang" has no colon, so neither
        // counts and the file's "es" is used.
        QTest::newRow("not the lang option") << QStringList{"-language:it", "-lang"} << es << "de-DE" << false << "es";
        QTest::newRow("configuration file") << QStringList{} << es << "de-DE" << false << "es";
        QTest::newRow("configuration file cut") << QStringList{} << QByteArray("[Language]\nLangID=pt-BR\n")
                                                << "de-DE" << true << "pt";
        // Section and key names match in any case, blanks around them are trimmed, a line starting
        // with ';' is skipped, and a UTF-8 byte-order mark is accepted.
        QTest::newRow("names in any case, blanks, BOM")
            << QStringList{} << QByteArray("\xEF\xBB\xBF; installer\r\n[language]\r\n  langid = nl \r\n")
            << "de-DE" << false << "nl";
        QTest::newRow("UTF-16 file") << QStringList{}
                                     << utf16le(QStringLiteral("[Language]\r\nLangID=sv\r\n"))
                                     << "de-DE" << false << "sv";
        QTest::newRow("key in another section") << QStringList{} << QByteArray("[Other]\nLangID=es\n[Language]\n")
                                                << "de-DE" << false << "de-DE";
        QTest::newRow("no configuration file") << QStringList{} << QByteArray() << "de-DE" << false << "de-DE";
        QTest::newRow("system language, two-letter") << QStringList{} << QByteArray() << "de-DE" << true << "de";
        QTest::newRow("unknown system language gives en") << QStringList{} << QByteArray() << "he-IL" << true << "en";
        QTest::newRow("Norwegian Bokmal") << QStringList{} << QByteArray() << "nb-NO" << true << "no";
        QTest::newRow("Chinese script subtag") << QStringList{} << QByteArray() << "zh-Hans-CN" << true << "zh";
    }
    void language()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, cfgFile);
        QFETCH(QString, systemLanguage);
        QFETCH(bool, twoLetter);
        QFETCH(QString, langCode);

        QTemporaryDir roaming;
        QVERIFY(roaming.isValid());
        // The file is written where the default lookup goes: the roaming folder, "Lexdesk/", then
        // lexdesk.cfg.
        if (!cfgFile.isEmpty())
            writeFile(roaming.filePath(QStringLiteral("Lexdesk/lexdesk.cfg")), cfgFile);
        StartupContext c = context(arguments, roaming.path());
        c.systemUiLanguage = systemLanguage;
        const StartupValues v = resolveStartup(c, QStringLiteral("Lexdesk/"), {},
                                               twoLetter ? LanguageForm::TwoLetter : LanguageForm::FullLocale);
        QCOMPARE(v.LangCode, langCode);
    }

    // A folder stands at the file's path, so the file cannot be read; the expected result is the
    // system language and no error.
    void unreadableConfigFileGivesSystemLanguage()
    {
        QTemporaryDir roaming;
        QVERIFY(QDir().mkpath(roaming.filePath(QStringLiteral("Lexdesk/lexdesk.cfg"))));
        const StartupValues v = resolveStartup(context({}, roaming.path()), QStringLiteral("Lexdesk/"), {});
        QCOMPARE(v.LangCode, QStringLiteral("de-DE"));
    }

    void languageFromMovedConfigFile()
    {
        // The language is read from where the options moved the configuration file.
        QTemporaryDir dir;
        // -portable with -ini:portable.ini makes the file portable.cfg in the executable's folder,
        // so the test puts its file there.
        writeFile(dir.filePath(QStringLiteral("bin/portable.cfg")), "[Language]\nLangID=fi\n");
        StartupContext c = context({"-portable", "-ini:portable.ini"});
        c.executable = dir.filePath(QStringLiteral("bin/lexdesk"));
        const StartupValues v = resolveStartup(c, QStringLiteral("Lexdesk/"), {});
        QCOMPARE(v.CfgName, dir.filePath(QStringLiteral("bin/portable.cfg")));
        QCOMPARE(v.LangCode, QStringLiteral("fi"));
    }

    // Before InitPaths, startupValues() already holds the program name but no configuration file.
    // InitPaths returns a reference to the same object, and a second call throws EAssertionFailed
    // without changing it. The first checks hold only while nothing in this process has called
    // InitPaths yet.
    void initPathsPublishesOnce()
    {
        const QString exe = QCoreApplication::applicationFilePath();
        QCOMPARE(startupValues().PrgName, QFileInfo(exe).completeBaseName());   // without ".exe"
        QVERIFY(startupValues().CfgName.isEmpty());

        const StartupValues &v = InitPaths(QStringLiteral("Lexdesk/"), {}, {"delphi10", "units", "units"});
        QCOMPARE(&startupValues(), &v);
        QCOMPARE(v.PrgPath, QFileInfo(exe).absolutePath() + QLatin1Char('/'));
        QVERIFY(v.CfgName.endsWith(QStringLiteral("/Lexdesk/") + v.PrgName + QStringLiteral(".cfg")));
        QVERIFY(!v.LangCode.isEmpty());
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, InitPaths(QStringLiteral("Other/"), {}, {}));
        QCOMPARE(startupValues().AppSubDir, QStringLiteral("Lexdesk/"));
    }

    // KnownFolders stands in for the platform's folders. AppPath is the roaming folder plus the
    // settings folder, and the third argument decides whether it is created. A roaming path that
    // cannot hold the folder, or an empty one, switches to the fallback.
    void appPaths()
    {
        QTemporaryDir dir;
        KnownFolders f;
        f.roamingAppData = dir.filePath(QStringLiteral("roaming"));
        f.documents = dir.filePath(QStringLiteral("docs"));
        f.programFiles = QStringLiteral("/usr/bin");
        f.fallback = dir.filePath(QStringLiteral("data"));

        AppPaths p = GetAppPaths(f, QStringLiteral("Lexdesk/"), false);
        QCOMPARE(p.AppPath, f.roamingAppData + QStringLiteral("/Lexdesk/"));
        QVERIFY(!QFileInfo::exists(p.AppPath));
        QCOMPARE(p.UserPath, f.documents + QLatin1Char('/'));
        QCOMPARE(p.ProgPath, QStringLiteral("/usr/bin/"));

        p = GetAppPaths(f, QStringLiteral("Lexdesk/"), true);
        QCOMPARE(p.AppPath, f.roamingAppData + QStringLiteral("/Lexdesk/"));
        QVERIFY(QFileInfo(p.AppPath).isDir());

        // A roaming folder that cannot hold the settings folder: the fallback is used.
        writeFile(dir.filePath(QStringLiteral("file")), "x");
        f.roamingAppData = dir.filePath(QStringLiteral("file"));
        p = GetAppPaths(f, QStringLiteral("Lexdesk/"), true);
        QCOMPARE(p.AppPath, f.fallback + QStringLiteral("/Lexdesk/"));
        QVERIFY(QFileInfo(p.AppPath).isDir());

        f.roamingAppData.clear();
        QCOMPARE(GetAppPaths(f, QStringLiteral("Lexdesk/"), false).AppPath, f.fallback + QStringLiteral("/Lexdesk/"));
    }

    void makeFileName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("fileName");
        // A slash is added after the folder when missing, and the extension may come with or
        // without its dot. A name that already has a full stop gets no extension. A name starting
        // with a slash or backslash ignores the folder.
        QTest::newRow("plain") << "/a/Lexdesk/" << "lexpair" << "ini" << "/a/Lexdesk/lexpair.ini";
        QTest::newRow("delimiter added, dot removed") << "/a" << "lexpair" << ".ini" << "/a/lexpair.ini";
        QTest::newRow("full stop in name") << "/a/" << "my.tool" << "ini" << "/a/my.tool";
        QTest::newRow("no extension") << "/a/" << "x" << "" << "/a/x";
        QTest::newRow("no folder") << "" << "x" << "ini" << "x.ini";
        QTest::newRow("absolute name") << "/a/" << "/b/x" << "ini" << "/b/x.ini";
        QTest::newRow("name begins with backslash") << "/a/" << "\\b\\x" << "ini" << "\\b\\x.ini";
    }
    void makeFileName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QFETCH(QString, fileName);
        QCOMPARE(MakeFileName(folder, name, ext), fileName);
    }

    // Keeps the first n dot-separated numbers: asking for 0 still gives one, asking for more than
    // there are gives the whole string, and an empty version stays empty.
    void versionComponents_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("components");
        QTest::addColumn<QString>("cut");
        QTest::newRow("three of four") << "3.3.2.0" << 3 << "3.3.2";
        QTest::newRow("two of four") << "3.3.2.0" << 2 << "3.3";
        QTest::newRow("four of four") << "3.3.2.0" << 4 << "3.3.2.0";
        QTest::newRow("fewer than asked") << "1.2" << 3 << "1.2";
        QTest::newRow("none asked") << "3.3.2.0" << 0 << "3";
        QTest::newRow("empty") << "" << 3 << "";
    }
    void versionComponents()
    {
        QFETCH(QString, version);
        QFETCH(int, components);
        QFETCH(QString, cut);
        QCOMPARE(versionWithComponents(version, components), cut);
        TFileVersionInfo info;
        info.Version = version;
        // With an info record, VersionText prefixes "Version " to the cut version; an empty
        // version is left out of this check.
        if (!version.isEmpty())
            QCOMPARE(VersionText(components, u"0.0.0.0", &info), QStringLiteral("Version ") + cut);
    }

    void versionOfRunningProgram()
    {
        TFileVersionInfo info;
        QVERIFY(ReadVersionInfo(QCoreApplication::applicationFilePath(), info));
        QCOMPARE(info.Version, QStringLiteral(LEXMINT_VERSION_STRING));
        QVERIFY(!info.Copyright.isEmpty());

        // Without the program-wide strings the running program's version loses its last number.
        QCOMPARE(VersionText(4, u"9.9.9.9"), QStringLiteral("Version ") + versionWithComponents(QStringLiteral(LEXMINT_VERSION_STRING), 3));

        const ProgramVersion p = ProgVersionText(QStringLiteral("Lexdesk"), QStringLiteral("2.1.0.5"),
                                                 QStringLiteral("(C) nobody"), 3);
        QCOMPARE(p.info.InternalName, QStringLiteral("Lexdesk"));
        QCOMPARE(p.ProgVersName, QStringLiteral("Lexdesk (Version ")
                                     + versionWithComponents(QStringLiteral(LEXMINT_VERSION_STRING), 3) + ')');
        QVERIFY(!p.ProgVersDate.isEmpty());
    }

    void versionOfFileWithoutBlock()
    {
        QTemporaryDir dir;
        const QString other = dir.filePath(QStringLiteral("other"));
        writeFile(other, "x");
        {
            // The file is closed at the end of the block, before ReadVersionInfo and ProgVersText
            // open it.
            QFile f(other);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(12, 0)), QFileDevice::FileModificationTime));
        }
        TFileVersionInfo info;
        info.Company = QStringLiteral("stale");
        QVERIFY(!ReadVersionInfo(other, info));
        QCOMPARE(info.Company, QString());

        const ProgramVersion p = ProgVersionText(QStringLiteral("Lexpair"), QStringLiteral("2.1.0.5"),
                                                 QStringLiteral("(C) nobody"), 3, other);
        QCOMPARE(p.ProgVersName, QStringLiteral("Lexpair (Version 2.1.0)"));
        QCOMPARE(p.info.Copyright, QStringLiteral("(C) nobody"));
        QCOMPARE(p.info.Comments, QStringLiteral("Version 2.1.0"));
        QCOMPARE(p.ProgVersDate, QLocale::system().toString(QDate(2021, 3, 4), QLocale::ShortFormat));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
