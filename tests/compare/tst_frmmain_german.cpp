// Lexpair started with the language switch speaks German: the window is created through
// the program's own start-up, and its texts are those of the German translation that the
// build compiled into the locale folder beside this test.

#include "catalog/PoEntryList.h"
#include "compare/PoCompMain.h"
#include "frame/InitProg.h"
#include "frame/Mnemonics.h"
#include "platform/Format.h"
#include "uitranslate/UiTranslator.h"

#include "GuiTestMain.h"
#include "TestFiles.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include <memory>

using namespace lexmint;

// Loads the German catalogue, points the configuration folders at a fresh temporary directory,
// starts the compare tool on two small catalogues, then checks the window's visible texts against
// the translations in that catalogue.
class TestFrmMainGerman : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // German catalogue read from the build's po folder; it is the only source of the expected
    // texts, so nothing in the checks is hard-coded German.
    TPoEntryList m_german;
    std::unique_ptr<TfrmMain> m_frm;

    // Looks the English text up as a msgid and returns its translation, or an empty string when
    // the catalogue has no such entry.
    QString german(const char *english) const
    {
        const TPoEntry *entry = m_german.FindEntry(QString::fromUtf8(english));
        return entry ? entry->MsgStr : QString();
    }

private slots:
    void initTestCase()
    {
        // LoadFromFile gives 0 on success; every later check depends on this catalogue being
        // filled.
        QCOMPARE(m_german.LoadFromFile(QStringLiteral(LEXMINT_PO_DIR "/de/default.po")), 0);
        // HOME and XDG_CONFIG_HOME are set before start-up so that any settings the program reads
        // or writes under them come from the empty temporary directory.
        qputenv("HOME", QFile::encodeName(m_dir.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral(".config"))));
        const QString edited = m_dir.filePath(QStringLiteral("de.po"));
        const QString comparison = m_dir.filePath(QStringLiteral("neu.po"));
        // Both files hold the same two msgids with different translations, so both entries differ;
        // that gives the "2 strings" and "of 2 different strings" expected below.
        writeFile(edited, "msgid \"Open\"\nmsgstr \"Offnen\"\n\nmsgid \"Close\"\nmsgstr \"Zu\"\n");
        writeFile(comparison, "msgid \"Open\"\nmsgstr \"Öffnen\"\n\nmsgid \"Close\"\nmsgstr \"Schließen\"\n");
        // The language switch carries a region, de-AT; languageCutToTwoLetters expects it reduced
        // to "de".
        m_frm = StartCompareTool({QStringLiteral("-lang:de-AT"), edited, comparison});
        m_frm->show();
        // Waits up to 5000 ms for the window to finish preparing both files before any test reads
        // its texts.
        QVERIFY(QTest::qWaitFor([&] { return m_frm->isPrepared(); }, 5000));
    }

    void languageCutToTwoLetters()
    {
        QCOMPARE(startupValues().LangCode, QStringLiteral("de"));
        QCOMPARE(currentLanguage(), QStringLiteral("de"));
    }

    void textsAndHints()
    {
        QCOMPARE(withoutMnemonic(m_frm->Label5->text()), german("po file with changed translations:"));
        // Expected text is assembled as the translated label, " (", the translated "%u strings"
        // filled with 2, and ")".
        QCOMPARE(withoutMnemonic(m_frm->laEditFile->text()),
                 german("po file to be edited:") + QStringLiteral(" (") + fmt(german("%u strings"), {2}) + QLatin1Char(')'));
        // {1, 2}: the first entry is shown, out of the 2 entries that differ between the files.
        QCOMPARE(m_frm->laEntry->text(), fmt(german("Entry %u of %u different strings"), {1, 2}));
        // "Close" comes first, in the catalogue's order.
        QCOMPARE(m_frm->laRefLine->text(), german("Line number: ") + QStringLiteral("4"));
        // startsWith only requires the translated text at the start; anything after it is not
        // checked.
        QVERIFY(m_frm->bbDown->toolTip().startsWith(german("Next entry")));
        QCOMPARE(m_frm->cbComp->toolTip(), german("List of po files with changed translations"));
        QVERIFY(m_frm->bbExit->toolTip().startsWith(german("Quit program")));
        QVERIFY(m_frm->windowTitle().startsWith(german("Compare and merge translations in two po files")));
    }
};

LEXMINT_GUI_TEST_MAIN(TestFrmMainGerman)
#include "tst_frmmain_german.moc"
