// Lexfuse started with the language switch speaks German: the window is created through
// the program's own start-up, and its texts and messages are those of the German
// translation that the build compiled into the locale folder beside this test.

#include "catalog/PoEntryList.h"
#include "extract/ConsoleTool.h"
#include "frame/InitProg.h"
#include "frame/ScaledPixels.h"
#include "frame/Mnemonics.h"
#include "mergetool/MergeMain.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "uitranslate/UiTranslator.h"

#include "MessageBoxDriver.h"
#include "TestFiles.h"
#include "GuiTestMain.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lexmint;

namespace {

// Buttons and labels are compared without their mnemonic marker; a group box title is used as it
// stands. Any other widget gives an empty text, which fails the comparison.
QString shownText(const QWidget *w)
{
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return withoutMnemonic(b->text());
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return withoutMnemonic(l->text());
    if (const auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    return {};
}

} // namespace

class TestFrmMergeGerman : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Loaded once in initTestCase and shared by every test, as are the window and the folder.
    QString m_translation;
    TPoEntryList m_german;
    // One window serves all tests in order, so a test must leave it visible and usable for the
    // next.
    std::unique_ptr<TfrmMerge> m_frm;

    // The German text for an English one, as the translation in the repository has it.
    QString german(const char *english) const
    {
        // An English text missing from the catalogue gives an empty string, which the callers
        // treat as a failure.
        const TPoEntry *entry = m_german.FindEntry(QString::fromUtf8(english));
        return entry ? entry->MsgStr : QString();
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(m_german.LoadFromFile(QStringLiteral(LEXMINT_PO_DIR "/de/default.po")), 0);
        QVERIFY(m_dir.isValid());
        m_translation = m_dir.filePath(QStringLiteral("de.po"));
        QFile f(m_translation);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("msgid \"\"\nmsgstr \"Project-Id-Version: Demo\\n\"\n\nmsgid \"Open\"\nmsgstr \"Öffnen\"\n");
        f.close();

        // The window is built through the program's start-up with the language switch, the no-edit
        // switch and the translation path together.
        m_frm = StartMergeTool({QStringLiteral("-lang:de"), QStringLiteral("-noedit"), m_translation});
        m_frm->show();
        QVERIFY(QTest::qWaitFor([&] { return m_frm->isPrepared(); }, 5000));
    }

    void languageSwitchIsNoFileAndNoNoedit()
    {
        // The language switch must be taken as a language code, not as a translation file.
        QCOMPARE(startupValues().LangCode, QStringLiteral("de"));
        QCOMPARE(currentLanguage(), QStringLiteral("de"));
        QCOMPARE(m_frm->EditTranslation->text(), QDir::toNativeSeparators(m_translation));
        QVERIFY(m_frm->noedit);
    }

    void controlsSpeakGerman_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("english");
        QTest::newRow("btnMerge") << "btnMerge" << "Merge";
        QTest::newRow("btnClose") << "btnClose" << "Close";
        QTest::newRow("translation label") << "EditTranslationLabel" << "Translation file:";
        QTest::newRow("template label") << "EditTemplateLabel" << "Translation template:";
        QTest::newRow("gbEncoding") << "gbEncoding" << "Encoding of template";
        QTest::newRow("rbUtf") << "rbUtf" << "UTF-8 (default)";
        QTest::newRow("cbMergeSimilar") << "cbMergeSimilar" << "Accept similar strings and mark as Fuzzy";
        QTest::newRow("cbCreateBackup") << "cbCreateBackup" << "Create backup file of old translation (recommended)";
    }
    void controlsSpeakGerman()
    {
        QFETCH(QString, name);
        QFETCH(QString, english);
        const auto *w = m_frm->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        const QString expected = german(english.toUtf8().constData());
        // A missing entry, or one left untranslated, would make the comparison vacuous, so it
        // fails here.
        QVERIFY2(!expected.isEmpty() && expected != english, qPrintable(english));
        QCOMPARE(shownText(w), expected);
    }

    // The longer German captions keep room between text and frame.
    void buttonTextsFit_data()
    {
        QTest::addColumn<QString>("name");
        // Each button name is its own data row.
        for (const char *name : {"btnMerge", "btnClose"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void buttonTextsFit()
    {
        QFETCH(QString, name);
        const auto *button = m_frm->findChild<QPushButton *>(name);
        QVERIFY(button);
        // The '&' markers are removed before measuring, since they are not drawn as characters.
        const int text = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
        // Half of the width left over after the text, for example a 100-pixel button with 70
        // pixels of text leaves 15 on each side.
        const int room = (button->width() - text) / 2;
        QVERIFY2(room >= scaledPixels(8, button), qPrintable(QStringLiteral("%1 pixels on each side").arg(room)));
    }

    void captionAndHints()
    {
        QCOMPARE(m_frm->windowTitle(),
                 german("Merge translation with new translation template") + QStringLiteral(" (Lexfuse)"));
        QCOMPARE(m_frm->udSimLength->toolTip(), german("Similarity measure"));
        // Only the start is compared, so more text may follow the translated hint.
        QVERIFY(m_frm->btnHelp->toolTip().startsWith(german("Show program help")));
    }

    // The help's folder name is a text of the catalogue: German pages for a German window.
    void helpOpensGermanPages()
    {
        m_frm->btnHelp->click();
        HelpWindow *help = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *h = qobject_cast<HelpWindow *>(w); h && h->isVisible())
                help = h;
        QVERIFY(help);
        QVERIFY2(help->page().path().endsWith(QLatin1String("/help/de/basics.html")), qPrintable(help->page().path()));
        QCOMPARE(help->page().fragment(), QStringLiteral("merge"));
        // Closed so that later tests see no help window left open.
        help->close();
    }

    void missingTemplateIsReportedInGerman()
    {
        m_frm->EditTemplate->setText(m_dir.filePath(QStringLiteral("missing.pot")));
        // The template path from earlier tests is replaced by a file that does not exist.
        MessageBoxDriver driver([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
        m_frm->btnMerge->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.text(), german("The specified template file does not exist."));
        QCOMPARE(driver.title(), german("Error"));
        QVERIFY(m_frm->isVisible());
    }

    // The system's own error texts come in the window's language as well, from the
    // system's catalogue of them (Debian's libc-l10n), whatever the process's locale.
    void systemErrorTextsSpeakGerman_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("german");
        QTest::newRow("not found") << ENOENT << QStringLiteral("Datei oder Verzeichnis nicht gefunden");
        QTest::newRow("access") << EACCES << QStringLiteral("Keine Berechtigung");
        QTest::newRow("disk full") << ENOSPC << QStringLiteral("Auf dem Gerät ist kein Speicherplatz mehr verfügbar");
    }
    void systemErrorTextsSpeakGerman()
    {
        QFETCH(int, code);
        QFETCH(QString, german);
        QVERIFY2(!systemMessageCatalogue(QStringLiteral("de")).isEmpty(), "the system's German catalogue is missing");
        QCOMPARE(systemErrorMessage(code), german);
        // `SystemErrorText` appends the code in hexadecimal with eight digits, so code 2 would add
        // " (0x00000002)".
        QCOMPARE(SystemErrorText(code), german + fmt(u" (0x%.8x)", {code}));
    }

    // The catalogue keeps this message with a plain line feed; the carriage return the
    // message carries must not make it miss its translation.
    void messageWithCrLfIsTranslated()
    {
        const QString broken = m_dir.filePath(QStringLiteral("broken.po"));
        // The third line is not a keyword, so loading stops there.
        writeFile(broken, "msgid \"a\"\nmsgstr \"b\"\nhello\n");
        TPoEntryList list;
        // The error line is returned, and the message starts with the translated prefix followed
        // by CR and LF.
        QCOMPARE(list.LoadFromFile(broken), 3);
        QVERIFY2(list.LoadError().startsWith(QStringLiteral("Ausnahme Exception in Zeile 3:\r\n")),
                 qPrintable(list.LoadError()));
    }
};

LEXMINT_GUI_TEST_MAIN(TestFrmMergeGerman)
#include "tst_frmmerge_german.moc"
