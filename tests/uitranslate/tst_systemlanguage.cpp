// A program that never chooses a language speaks the user's: the runtime starts in the
// system's user-interface language, and a language chosen at start still wins.

#include <QTest>
#include <QProcessEnvironment>
#include <QProcess>

namespace {

// The program's whole standard output when no catalogue applies: the default-domain text, then the
// dialogs text, each ending in a newline.
const QString English = QStringLiteral("The catalogue travels inside the program\nCancel\n");
// The same two lines translated, which needs both default.mo and dialogs.mo, as written by
// initTestCase.
const QString German = QStringLiteral("Der Katalog reist im Programm mit\nAbbrechen\n");

// Writes a one-entry PO file beside the target, compiles it with msgfmt and removes the PO again.
// It returns true only when msgfmt ended within 60 seconds, normally, with exit code 0, and false
// at once if the PO cannot be opened.
bool writeMo(const QString &path, const char *id, const char *str)
{
    // Creates the whole folder chain, so the open below can succeed in a fresh temporary
    // directory.
    QDir().mkpath(QFileInfo(path).path());
    const QString po = path + QStringLiteral(".po");
    QFile f(po);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The id and text go in unescaped, so they must hold no quotes, backslashes or line breaks.
    f.write(QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\nmsgid \"") + id
            + "\"\nmsgstr \"" + str + "\"\n");
    f.close();
    QProcess p;
    p.start(QStringLiteral("msgfmt"), {QStringLiteral("-o"), path, po});
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // The PO is removed whether or not the compile succeeded.
    QFile::remove(po);
    return ok;
}

} // namespace

class TestSystemLanguage : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_prog;   // the localised test program with German catalogues beside it

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // The program is copied into the temporary folder so that the locale tree written next
        // lies beside it.
        m_prog = m_tmp.filePath(QStringLiteral("prog"));
        QVERIFY(QFile::copy(QStringLiteral(SAY_TEXTS_PATH), m_prog));
        // The trailing slash lets catalogue file names be appended directly.
        const QString de = m_tmp.filePath(QStringLiteral("locale/de/LC_MESSAGES/"));
        QVERIFY(writeMo(de + QStringLiteral("default.mo"), "The catalogue travels inside the program",
                        "Der Katalog reist im Programm mit"));
        QVERIFY(writeMo(de + QStringLiteral("dialogs.mo"), "Cancel", "Abbrechen"));
    }

    void languageOfTheSystem_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("LANG") << QStringList{"LANG=de_DE.UTF-8"} << QStringList{} << German;
        // LC_ALL outranks LANG=fr, and de_AT has no catalogues of its own, so the German ones are
        // found through the bare language.
        QTest::newRow("LC_ALL before LANG, region falls back to the language")
            << QStringList{"LC_ALL=de_AT.UTF-8", "LANG=fr_FR.UTF-8"} << QStringList{} << German;
        // LC_MESSAGES outranks LANG=C.
        QTest::newRow("LC_MESSAGES") << QStringList{"LC_MESSAGES=de_CH.UTF-8", "LANG=C.UTF-8"} << QStringList{}
                                     << German;
        // fr has no catalogues, so the next listed language, de, is used.
        QTest::newRow("first listed language with catalogues")
            << QStringList{"LANGUAGE=fr:de", "LANG=fr_FR.UTF-8"} << QStringList{} << German;
        QTest::newRow("with the application object") << QStringList{"LANG=de_DE.UTF-8"} << QStringList{"--app"}
                                                     << German;
        QTest::newRow("C locale") << QStringList{"LC_ALL=C.UTF-8"} << QStringList{} << English;
        // With a C locale the LANGUAGE list is not consulted.
        QTest::newRow("C locale ignores LANGUAGE") << QStringList{"LC_ALL=C.UTF-8", "LANGUAGE=de"} << QStringList{}
                                                   << English;
        QTest::newRow("no locale ignores LANGUAGE") << QStringList{"LANGUAGE=de"} << QStringList{} << English;
        QTest::newRow("language without catalogues") << QStringList{"LANG=fr_FR.UTF-8"} << QStringList{} << English;
        // The language given on the command line outranks the system's German even though it has
        // no catalogues, so the output stays English.
        QTest::newRow("chosen language wins") << QStringList{"LANG=de_DE.UTF-8"} << QStringList{"--lang=fr"}
                                              << English;
        QTest::newRow("chosen German on an English system") << QStringList{"LC_ALL=C.UTF-8"}
                                                            << QStringList{"--lang=de"} << German;
    }

    void languageOfTheSystem()
    {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The runner's own locale variables are removed so that only the row's settings reach the
        // program.
        for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            env.remove(QString::fromLatin1(name));
        for (const QString &assignment : std::as_const(environment))
            env.insert(assignment.section(QLatin1Char('='), 0, 0), assignment.section(QLatin1Char('='), 1));

        QProcess p;
        p.setProcessEnvironment(env);
        p.start(m_prog, args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // The whole standard output is compared, so any extra line fails the row.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), expected);
    }
};

QTEST_GUILESS_MAIN(TestSystemLanguage)
#include "tst_systemlanguage.moc"
