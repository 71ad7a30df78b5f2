/*
 * Tests runEmbedAction and embeddableExecutables on a folder that init() fills before each test
 * with two catalogues and several program files, each holding the patch code followed by eight
 * zero bytes. Recorder stands in for the reporter: it collects log lines, the last status and the
 * errors. Chooser stands in for the user: it answers the translations question and then the
 * executables question, records both, and unticks named items or cancels at a chosen question. A
 * file counts as embedded once the eight bytes after its patch code are no longer all zero.
 */
#include "assemble/EmbedAction.h"
#include "actions/ActionReporter.h"
#include "uitranslate/PatchCode.h"

#include <QTest>

using namespace lexmint;

namespace {

// Collects what runEmbedAction reports, so tests can compare the exact log, status and errors
// afterwards; askYesNo always answers no.
class Recorder : public ActionReporter {
public:
    QStringList log, errors;
    QString status;
    void appendLog(const QString &line) override { log.append(line); }
    void setStatus(const QString &text) override { status = text; }
    bool askYesNo(const QString &) override { return false; }
    void showError(const QString &message) override { errors.append(message); }
    // Stands for a window closing once the first executable is at work.
    bool cancelAfterFirst = false;
    // True only once something has been logged and cancelAfterFirst is set, so the first
    // "Embedding translation in ..." line turns it on.
    bool isCancelled() const override { return cancelAfterFirst && !log.isEmpty(); }
};

// Answers the item choosers like a user: unticks the named items or cancels.
class Chooser : public EmbedChooser {
public:
    // One record per question asked, kept in asking order so tests can check which questions came
    // and what they offered.
    struct Asked {
        EmbedChoice kind;
        QString title, folder, prompt;
        QStringList items;
    };
    QList<Asked> asked;
    QStringList untick;
    int cancelAt = -1;   // index of the question answered with Cancel

    bool choose(EmbedChoice kind, const QString &title, const QString &folder, const QString &prompt,
                const QStringList &items, QStringList &ticked) override
    {
        asked.append({kind, title, folder, prompt, items});
        // asked.size() - 1 is the index of the question just recorded: cancelAt 0 cancels the
        // translations question, 1 the executables question, and -1 never matches.
        if (cancelAt == asked.size() - 1)
            return false;
        // ticked is rebuilt from items, so it keeps their offered order and drops only the names
        // in untick.
        ticked.clear();
        for (const QString &i : items)
            if (!untick.contains(i))
                ticked.append(i);
        return true;
    }
};

// A failing QVERIFY here returns from this helper only, but it still marks the running test as
// failed.
void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    // Sets the owner execute bit, which is what makes an extensionless file such as "launcher"
    // count as a program outside Windows.
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so isEmbedded reports false for it.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray program()
{
    // 300 filler bytes, the patch code, eight zero bytes and 100 filler bytes; isEmbedded reads
    // those eight bytes.
    return QByteArray(300, 'p') + lexmintPatchCode() + QByteArray(8, '\0') + QByteArray(100, 'q');
}

bool isEmbedded(const QString &path)
{
    const QByteArray b = readFile(path);
    const qsizetype at = b.indexOf(lexmintPatchCode());
    // A file without the patch code, such as one of 500 'x' bytes, counts as not embedded.
    return at >= 0 && b.mid(at + PatchCodeLength, 8) != QByteArray(8, '\0');
}

} // namespace

class TestEmbedAction : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_dir;

private slots:
    void init()
    {
        // init runs before every test function; each one gets a subfolder named after it, so files
        // changed by one test never reach another.
        m_dir = m_tmp.filePath(QString::fromLatin1(QTest::currentTestFunction())) + QLatin1Char('/');
        writeFile(m_dir + QStringLiteral("locale/de/LC_MESSAGES/default.mo"), "de");
        writeFile(m_dir + QStringLiteral("locale/fr/LC_MESSAGES/default.mo"), "fr");
        writeFile(m_dir + QStringLiteral("app.exe"), program());
        writeFile(m_dir + QStringLiteral("Tools.DLL"), program());
        writeFile(m_dir + QStringLiteral("libcore.so"), program());
        writeFile(m_dir + QStringLiteral("launcher"), program(), true);
        // notes (no extension, no execute bit), readme.txt and sub/inner.exe are written but never
        // expected among the offered executables.
        writeFile(m_dir + QStringLiteral("notes"), program());
        writeFile(m_dir + QStringLiteral("readme.txt"), program());
        writeFile(m_dir + QStringLiteral("sub/inner.exe"), program());
    }

    void executablesOffered()
    {
        // The order is case-insensitive: "Tools.DLL" comes after "libcore.so", and its upper-case
        // extension is still recognised.
        QStringList expected{QStringLiteral("app.exe"), QStringLiteral("launcher"), QStringLiteral("libcore.so"),
                             QStringLiteral("Tools.DLL")};
#ifdef Q_OS_WIN
        // Windows has no executable bit: a file without extension is no program there.
        expected.removeOne(QStringLiteral("launcher"));
#endif
        QCOMPARE(embeddableExecutables(m_dir), expected);
    }

    void embedsChosenCataloguesIntoChosenExecutables()
    {
        Recorder r;
        Chooser c;
        // This leaves the German catalogue and app.exe plus Tools.DLL ticked, so two executables
        // are chosen and processed.
        c.untick = {QStringLiteral("locale/fr/LC_MESSAGES/default.mo"), QStringLiteral("libcore.so"), QStringLiteral("launcher")};
        const EmbedResult result = runEmbedAction(m_dir, c, r);
        QCOMPARE(result.chosen, 2);
        QCOMPARE(result.processed, 2);

        QCOMPARE(c.asked.size(), 2);
        QCOMPARE(c.asked[0].kind, EmbedChoice::Translations);
        QCOMPARE(c.asked[0].title, QStringLiteral("Embed translations"));
        QCOMPARE(c.asked[0].prompt, QStringLiteral("Select the translations you want to embed into your executables"));
        QCOMPARE(c.asked[0].items, (QStringList{QStringLiteral("locale/de/LC_MESSAGES/default.mo"),
                                                QStringLiteral("locale/fr/LC_MESSAGES/default.mo")}));
        QCOMPARE(c.asked[1].kind, EmbedChoice::Executables);
        QCOMPARE(c.asked[1].title, QStringLiteral("Executable files"));
        QCOMPARE(c.asked[1].prompt, QStringLiteral("Select all executables where you want to embed the translations"));

        // Each processed executable logs one line; a single empty line closes the run.
        QCOMPARE(r.log, (QStringList{QStringLiteral("Embedding translation in app.exe"),
                                     QStringLiteral("Embedding translation in Tools.DLL"), QString()}));
        QCOMPARE(r.status, QStringLiteral("2 files processed"));
        QVERIFY(r.errors.isEmpty());
        QVERIFY(isEmbedded(m_dir + QStringLiteral("app.exe")));
        QVERIFY(isEmbedded(m_dir + QStringLiteral("Tools.DLL")));
        QVERIFY(!isEmbedded(m_dir + QStringLiteral("libcore.so")));
        // Only the German catalogue went in.
        const QByteArray app = readFile(m_dir + QStringLiteral("app.exe"));
        QVERIFY(app.contains("locale/de/LC_MESSAGES/default.mo"));
        // The French catalogue's path is absent, so the unticked catalogue was not written into
        // the table.
        QVERIFY(!app.contains("locale/fr/"));
    }

    void anErrorIsLoggedAndTheNextExecutableFollows()
    {
        // Overwriting app.exe with 500 'x' bytes removes its patch code, so embedding into it
        // fails.
        writeFile(m_dir + QStringLiteral("app.exe"), QByteArray(500, 'x'));   // built without the runtime
        Recorder r;
        Chooser c;
        c.untick = {QStringLiteral("libcore.so"), QStringLiteral("launcher")};
        const EmbedResult result = runEmbedAction(m_dir, c, r);
        QCOMPARE(result.processed, 1);
        // Six lines: app.exe's header, the error heading, two reason lines, Tools.DLL's header and
        // the closing empty line.
        QCOMPARE(r.log.size(), 6);
        QCOMPARE(r.log[0], QStringLiteral("Embedding translation in app.exe"));
        QCOMPARE(r.log[1], QStringLiteral("  *** Error on embedding translations:"));
        // Each line of the reason stands under the text of the line above, without the
        // line break of the message box.
        QVERIFY(r.log[2].startsWith(QStringLiteral("      Patch code \"%1\" was not found").arg(QString::fromLatin1(lexmintPatchCode()))));
        QVERIFY2(r.log[3].startsWith(QStringLiteral("      Are you sure")) && !r.log[3].contains(u'\r'), qPrintable(r.log[3]));
        QCOMPARE(r.log[4], QStringLiteral("Embedding translation in Tools.DLL"));
        QCOMPARE(r.log[5], QString());
        QCOMPARE(r.status, QStringLiteral("1 files processed"));
        // The executable that failed is left byte for byte as it was.
        QCOMPARE(readFile(m_dir + QStringLiteral("app.exe")), QByteArray(500, 'x'));
    }

    // The table holds names in 8-bit characters: the walk stops at the first catalogue
    // whose path holds another, and the log names it.
    void listCutShortAtANameTheTableCannotHold()
    {
        // "el" sorts between "de" and "fr", so the walk keeps "de" and drops this catalogue and
        // "fr" after it.
        const QString cut = QStringLiteral("locale/el/LC_MESSAGES/\u03b5\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac.mo");
        writeFile(m_dir + cut, "el");
        Recorder r;
        Chooser c;
        // Only app.exe stays ticked, so processed must be 1.
        c.untick = {QStringLiteral("Tools.DLL"), QStringLiteral("libcore.so"), QStringLiteral("launcher")};
        QCOMPARE(runEmbedAction(m_dir, c, r).processed, 1);
        // log.value(0) yields an empty string if nothing was logged, so the comparison fails
        // instead of reading past the list.
        QCOMPARE(r.log.value(0), QStringLiteral("* The translations from ") + cut
                                     + QStringLiteral(" on are left out: the table of embedded files cannot hold a "
                                                      "character of its name"));
        QCOMPARE(c.asked.value(0).items, QStringList{QStringLiteral("locale/de/LC_MESSAGES/default.mo")});
        QVERIFY(!readFile(m_dir + QStringLiteral("app.exe")).contains("locale/fr/"));
    }

    // A window that closes while executables are embedded: the one at work is finished,
    // no other is started.
    void aCloseStopsBeforeTheNextExecutable()
    {
        Recorder r;
        Chooser c;
        c.untick = {QStringLiteral("libcore.so"), QStringLiteral("launcher")};
        // With this set, isCancelled turns true as soon as app.exe's header line is logged.
        r.cancelAfterFirst = true;
        QCOMPARE(runEmbedAction(m_dir, c, r).processed, 1);
        QCOMPARE(r.log, (QStringList{QStringLiteral("Embedding translation in app.exe"), QStringLiteral("Canceled by user"),
                                     QString()}));
        QCOMPARE(r.status, QStringLiteral("1 files processed"));
        QVERIFY(isEmbedded(m_dir + QStringLiteral("app.exe")));
        // Tools.DLL was never started, so it still equals a fresh program().
        QCOMPARE(readFile(m_dir + QStringLiteral("Tools.DLL")), program());
    }

    void nothingProcessed_data()
    {
        QTest::addColumn<int>("cancelAt");
        QTest::addColumn<QStringList>("untick");
        QTest::addColumn<int>("questions");
        // Cancelling the first question means the executables question is never asked.
        QTest::newRow("cancel on the translations") << 0 << QStringList() << 1;
        QTest::newRow("cancel on the executables") << 1 << QStringList() << 2;
        // Unticking every catalogue embeds nothing (an engine with an empty list would
        // collect all catalogues again).
        QTest::newRow("every catalogue unticked")
            << -1
            << QStringList{QStringLiteral("locale/de/LC_MESSAGES/default.mo"), QStringLiteral("locale/fr/LC_MESSAGES/default.mo")}
            << 1;
    }

    void nothingProcessed()
    {
        QFETCH(int, cancelAt);
        QFETCH(QStringList, untick);
        QFETCH(int, questions);
        Recorder r;
        Chooser c;
        c.cancelAt = cancelAt;
        c.untick = untick;
        QCOMPARE(runEmbedAction(m_dir, c, r).processed, 0);
        QCOMPARE(c.asked.size(), questions);
        // Even when nothing is embedded, the log still gets its single closing empty line.
        QCOMPARE(r.log, QStringList{QString()});
        QCOMPARE(r.status, QStringLiteral("No files processed"));
        QCOMPARE(readFile(m_dir + QStringLiteral("app.exe")), program());
    }

    void noCatalogues()
    {
        // Without the locale folder there is no .mo file to offer.
        QVERIFY(QDir(m_dir + QStringLiteral("locale")).removeRecursively());
        Recorder r;
        Chooser c;
        runEmbedAction(m_dir, c, r);
        QCOMPARE(r.errors, QStringList{QStringLiteral("No translations (.mo files) found")});
        QVERIFY(c.asked.isEmpty());
        QCOMPARE(r.status, QStringLiteral("No files processed"));
        QCOMPARE(r.log, QStringList{QString()});
    }

    void missingFolder()
    {
        Recorder r;
        Chooser c;
        const QString folder = m_dir + QStringLiteral("nowhere");
        runEmbedAction(folder, c, r);
        // Unlike noCatalogues, a missing folder logs nothing and leaves the status unset.
        QCOMPARE(r.errors, QStringList{QStringLiteral("Folder for executables not found: ") + folder});
        QVERIFY(r.log.isEmpty());
        QVERIFY(r.status.isEmpty());
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestEmbedAction)
#include "tst_embedaction.moc"
