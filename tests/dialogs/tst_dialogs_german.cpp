// The shared dialogs in German: the translation runtime speaks the language of the
// German catalogue that the build compiled into the locale folder beside this test, and
// every text the dialogs show comes from it.

#include "catalog/PoEntryList.h"
#include "dialogs/SelectDialog.h"
#include "dialogs/SizeText.h"
#include "uitranslate/UiTranslator.h"

#include "ModalDialogDriver.h"

#include <QPushButton>
#include <QtTest>

using namespace lexmint;

class TestDialogsGerman : public QObject {
    Q_OBJECT

    TPoEntryList m_german;

    // The German text for an English one, as the translation in the repository has it.
    QString german(const QString &english) const
    {
        const TPoEntry *entry = m_german.FindEntry(english);
        return entry ? entry->MsgStr : QString();
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(m_german.LoadFromFile(QStringLiteral(LEXMINT_PO_DIR "/de/dialogs.po")), 0);
        QVERIFY(useLanguage(QStringLiteral("de")));
    }

    void choiceDialogTitlesAndCancel_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");

        QTest::newRow("warning") << int(mtWarning) << "Warning";
        QTest::newRow("error") << int(mtError) << "Error";
        QTest::newRow("information") << int(mtInformation) << "Information";
        QTest::newRow("confirmation") << int(mtConfirmation) << "Confirm";
    }
    void choiceDialogTitlesAndCancel()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);

        TSelectDialog dialog;
        QString shownTitle;
        QString cancel;
        ModalDialogDriver<TSelectDialog> driver([&](TSelectDialog *d) {
            shownTitle = d->windowTitle();
            cancel = d->findChild<QPushButton *>(QStringLiteral("btCancel"))->text();
        });
        dialog.Execute(ScreenCenterPos, {}, QStringLiteral("?"), TMsgDlgType(kind), {}, {QStringLiteral("A")});
        QVERIFY(driver.handled());
        QVERIFY(!german(title).isEmpty());
        QCOMPARE(shownTitle, german(title));
        QCOMPARE(cancel, german(QStringLiteral("Cancel")));
        QVERIFY(cancel != QLatin1String("Cancel"));
    }

    void sizeUnitsComeFromTheCatalogue()
    {
        QCOMPARE(FormatFileSize(1536, SizeUnits::Binary, QLocale(QLocale::German)),
                 QStringLiteral("1,50 ") + german(QStringLiteral("KiB")));
    }
};

QTEST_MAIN(TestDialogsGerman)
#include "tst_dialogs_german.moc"
