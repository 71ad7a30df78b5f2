/*
 * Tests the PO statistics dialog by writing small catalogues into a temporary directory, loading
 * them through loadFile or Execute, and comparing the label texts, the header tree and the
 * InComplete flag with the expected values. Every file goes through write(), which puts it in the
 * single QTemporaryDir the test object owns, so the files last until the test object is destroyed.
 * The failed-load cases first load a good file, so they can check that its counts and header rows
 * are cleared, and MessageBoxDriver catches the error box that loading raises. Geometry is checked
 * by writing an INI file, loading and saving it through the dialog, and reading it back with
 * IniFile.
 */
#include "platform/IniFile.h"
#include "stats/PoStatDlg.h"

#include "MessageBoxDriver.h"
#include "TestFiles.h"
#include "GuiTestMain.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTest>

using namespace lexmint;

namespace {

// The empty-msgid header entry that every catalogue here starts with, six lines including the
// closing blank line. Its three fields are the rows pluralCatalogue expects in lvHeader, and the
// empty-body row of percentages shows that it adds nothing to the counts.
const QByteArray Header = "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: Demo 1.0\\n\"\n\"Language: de\\n\"\n"
                          "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n";

// Builds translated + empty entries with msgids m0, m1, … in which only the first `translated`
// ones get msgstr "t". Each entry takes exactly three lines, and the error line numbers below rely
// on that; for example, entries(2, 1) gives m0 and m1 translated and m2 empty.
QByteArray entries(int translated, int empty)
{
    QByteArray body;
    for (int i = 0; i < translated + empty; ++i)
        body += "msgid \"m" + QByteArray::number(i) + "\"\nmsgstr \"" + (i < translated ? "t" : "") + "\"\n\n";
    return body;
}

// The five statistics labels in one fixed order (entries, translated, not translated, fuzzy,
// characters), so a single QCOMPARE shows every value when one of them differs.
QStringList fields(const TPoStatDialog &dlg)
{
    return {dlg.laEntries->text(), dlg.laTranslated->text(), dlg.laNotTranslated->text(), dlg.laFuzzy->text(),
            dlg.laChars->text()};
}

} // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows for the slot of the
// same name without that suffix.
class TestPoStatDlg : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Puts the file inside m_dir and returns its full path, so callers can hand the result
    // straight to loadFile.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }

private slots:
    // Each row names a child widget that the dialog must contain, found by object name, and the
    // class it must inherit.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::newRow("laFileName") << "laFileName" << "QLabel";
        QTest::newRow("lvHeader") << "lvHeader" << "QTreeWidget";
        QTest::newRow("gbStatistics") << "gbStatistics" << "QGroupBox";
        QTest::newRow("btClose") << "btClose" << "QPushButton";
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        TPoStatDialog dlg;
        QWidget *w = dlg.findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        QVERIFY(w->inherits(kind.toLatin1().constData()));
        QCOMPARE(dlg.lvHeader->header()->sectionSize(0), 180);   // 96 pixels per inch here
    }

    void pluralCatalogue()
    {
        // A complete plural entry, a plural entry with one form empty, a fuzzy entry,
        // an untranslated one, and an obsolete block that counts for nothing.
        const QString path = write(QStringLiteral("plural.po"),
                                   Header + "msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"Datei\"\nmsgstr[1] \"Dateien\"\n\n"
                                            "msgid \"dir\"\nmsgid_plural \"dirs\"\nmsgstr[0] \"Ordner\"\nmsgstr[1] \"\"\n\n"
                                            "#, fuzzy\nmsgid \"Open\"\nmsgstr \"Offen\"\n\n"
                                            "msgid \"Close\"\nmsgstr \"\"\n\n"
                                            "#~ msgid \"Old\"\n#~ msgstr \"Alt\"\n");
        TPoStatDialog dlg;
        QVERIFY(dlg.loadFile(path));
        QVERIFY(dlg.loaded());
        QVERIFY(dlg.InComplete);
        QCOMPARE(dlg.laFileName->text(), QDir::toNativeSeparators(path));
        // Lengths as the catalogue holds the texts, forms joined by one separator each:
        // msgids "file|files", "dir|dirs", "Open", "Close"; translations "Datei|Dateien",
        // "Ordner|", "Offen", "".
        QCOMPARE(fields(dlg), (QStringList{"4", "3 (75%)", "1 (25%)", "1", "Template = 27\nTranslation = 25"}));
        // isVisibleTo checks visibility relative to the dialog, which is never shown. The
        // partly-translated line appears because one plural entry has an empty form, and its text
        // starts with that count of 1.
        QVERIFY(dlg.laPartly->isVisibleTo(&dlg));
        QVERIFY(dlg.laPartly->text().startsWith(QLatin1Char('1')));
        // Joins the name (column 0) and value (column 1) of each top-level row with a space, so
        // the expected list keeps the order of the fields in Header.
        QStringList header;
        for (int i = 0; i < dlg.lvHeader->topLevelItemCount(); ++i)
            header << dlg.lvHeader->topLevelItem(i)->text(0) + u' ' + dlg.lvHeader->topLevelItem(i)->text(1);
        QCOMPARE(header, (QStringList{"Project-Id-Version: Demo 1.0", "Language: de",
                                      "Plural-Forms: nplurals=2; plural=(n != 1);"}));
    }

    // The two rows with a .5 share show half-to-even rounding in the dialog: 12.5 becomes 12 and
    // 37.5 becomes 38. An empty body leaves no counted entry, so there is no percentage in
    // brackets and the catalogue is not incomplete.
    void percentages_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("translated");
        QTest::addColumn<QString>("notTranslated");
        QTest::addColumn<bool>("incomplete");
        QTest::newRow("two of three") << entries(2, 1) << "2 (67%)" << "1 (33%)" << true;
        QTest::newRow("one of eight: 12.5 goes to the even 12") << entries(1, 7) << "1 (12%)" << "7 (88%)" << true;
        QTest::newRow("three of eight: 37.5 goes to the even 38") << entries(3, 5) << "3 (38%)" << "5 (62%)" << true;
        QTest::newRow("no counted entry: no percentage") << QByteArray() << "0" << "0" << false;
    }
    void percentages()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, translated);
        QFETCH(QString, notTranslated);
        QFETCH(bool, incomplete);
        TPoStatDialog dlg;
        QVERIFY(dlg.loadFile(write(QStringLiteral("p.po"), Header + body)));
        QCOMPARE(dlg.laTranslated->text(), translated);
        QCOMPARE(dlg.laNotTranslated->text(), notTranslated);
        QCOMPARE(dlg.InComplete, incomplete);
        // None of these catalogues has a plural entry, so the partly-translated line must stay
        // hidden.
        QVERIFY(!dlg.laPartly->isVisibleTo(&dlg));
    }

    // What an earlier file showed never stays on show for a file that does not load.
    void failedLoadShowsNothingOfTheFileBefore_data()
    {
        QTest::addColumn<QByteArray>("bytes");   // empty: no file
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << QByteArray() << "File not found: ";
        QByteArray broken = Header + entries(10, 0);
        broken += "msgid \"x\"\nmsgstr \"y\"\n\"y\"\n\"z\n";   // line 40: a string without its closing quote
        QTest::newRow("syntax error") << broken << "Error in line 40 of po file!";
        QTest::newRow("duplicate msgid") << Header + entries(1, 0) + entries(1, 0)
                                         << "Error in line 10 of po file!\nThis list of translations cannot handle "
                                            "MsgId duplicates. Please remove the duplicate of \"m0\".";
    }
    void failedLoadShowsNothingOfTheFileBefore()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TPoStatDialog dlg;
        // A good file with one translated and one empty entry is loaded first, so the later checks
        // show that its counts, header rows and InComplete flag do not survive the failed load.
        QVERIFY(dlg.loadFile(write(QStringLiteral("good.po"), Header + entries(1, 1))));
        QVERIFY(dlg.InComplete);
        // An empty byte array means that nothing is written, so the path names a file that does
        // not exist.
        const QString path = bytes.isEmpty() ? m_dir.filePath(QStringLiteral("missing.po")) : write(QStringLiteral("bad.po"), bytes);
        // The callback leaves the box alone; the test only reads the title and text that the
        // driver records.
        MessageBoxDriver driver([](QMessageBox *) {});
        QVERIFY(!dlg.loadFile(path));
        QVERIFY(driver.handled());
        QVERIFY2(driver.text().startsWith(message), qPrintable(driver.text()));
        QCOMPARE(driver.title(), QStringLiteral("Error"));
        QVERIFY(!dlg.loaded());
        QVERIFY(!dlg.InComplete);
        QCOMPARE(fields(dlg), (QStringList{"", "", "", "", ""}));
        QCOMPARE(dlg.lvHeader->topLevelItemCount(), 0);
        // Everything else is cleared, but the file-name label still shows the path that failed.
        QCOMPARE(dlg.laFileName->text(), QDir::toNativeSeparators(path));
    }

    // A header-only file is loaded twice: without a counter the findings label stays hidden, and
    // after setFindingCounter the next load passes the loaded path to the counter and shows the
    // string it returns.
    void findingsShowOnlyWithACounter()
    {
        const QString path = write(QStringLiteral("de.po"), Header);
        TPoStatDialog dlg;
        QVERIFY(dlg.loadFile(path));
        QVERIFY(dlg.laFindings->isHidden());
        QString asked;
        dlg.setFindingCounter([&](const QString &p) {
            asked = p;
            return QStringLiteral("1 errors, 2 warnings");
        });
        QVERIFY(dlg.loadFile(path));
        QCOMPARE(asked, path);
        QVERIFY(!dlg.laFindings->isHidden());
        QCOMPARE(dlg.laFindings->text(), QStringLiteral("1 errors, 2 warnings"));
    }

    // The catalogue has two translated entries and a fuzzy one, and PoStatistics counts a fuzzy
    // entry toward incompleteness; Execute is expected to return true once Escape has closed the
    // dialog.
    void executeReturnsTheMarkWhenClosed()
    {
        TPoStatDialog dlg;
        const QString path = write(QStringLiteral("e.po"), Header + entries(2, 0) + "#, fuzzy\nmsgid \"f\"\nmsgstr \"F\"\n\n");
        // Execute blocks in the dialog's own event loop, so this zero-delay timer fires only once
        // that loop runs. A failing QVERIFY here leaves only the lambda.
        QTimer::singleShot(0, &dlg, [&dlg] {
            QVERIFY(dlg.isVisible());
            QTest::keyClick(&dlg, Qt::Key_Escape);
        });
        QVERIFY(dlg.Execute(path));
        QVERIFY(!dlg.isVisible());
    }

    // The INI file has no Height key, so the height stays at the designed value, and its lines end
    // in CRLF.
    void geometryLivesInTheSettingsFile()
    {
        const QString ini = m_dir.filePath(QStringLiteral("lexdesk.ini"));
        writeFile(ini, "[PoStat]\r\nTop=40\r\nLeft=30\r\nWidth=500\r\n");
        {
            TPoStatDialog dlg;
            const int designedHeight = dlg.height();
            dlg.LoadFromIni(ini, QStringLiteral("PoStat"));
            QCOMPARE(dlg.pos(), QPoint(30, 40));
            QCOMPARE(dlg.size(), QSize(500, designedHeight));
            dlg.resize(520, 430);
            dlg.SaveToIni();
        }
        const IniFile saved(ini);
        QCOMPARE(saved.readInteger(QStringLiteral("PoStat"), QStringLiteral("Width"), 0), 520);
        QCOMPARE(saved.readInteger(QStringLiteral("PoStat"), QStringLiteral("Height"), 0), 430);
        QCOMPARE(saved.readInteger(QStringLiteral("PoStat"), QStringLiteral("Left"), 0), 30);
    }
};

LEXMINT_GUI_TEST_MAIN(TestPoStatDlg)
#include "tst_postatdlg.moc"
