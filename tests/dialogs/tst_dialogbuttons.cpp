// The accepting and cancelling buttons of every dialog look like those of the message
// boxes: with icons exactly where the style gives dialog buttons icons, so that no two
// boxes of the suite differ. Checked under the test's own style and under one that
// shows such icons.

#include "compare/TextEingabe.h"
#include "dialogs/CharTableDialog.h"
#include "dialogs/EditHistListDialog.h"
#include "dialogs/FileListDialog.h"
#include "dialogs/InputTextDialog.h"
#include "dialogs/SelectListItemsDialog.h"
#include "dialogs/ShellDirDialog.h"

#include "GuiTestMain.h"

#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace lexmint;

namespace {

using DialogMaker = std::function<std::unique_ptr<QDialog>()>;

// Returns a factory rather than a dialog, so each data row builds a fresh dialog only when its
// test runs, after the style for that row is set.
template <typename Dialog>
DialogMaker maker()
{
    return [] { return std::make_unique<Dialog>(); };
}

// Proxy style that answers SH_DialogButtonBox_ButtonsHaveIcons from m_icons and forwards every
// other hint to the style it wraps.
class IconButtonsStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return m_icons;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
    // Whether dialog buttons should show icons; false unless the test sets it.
    bool m_icons = false;
};

} // namespace

// Registers DialogMaker with the meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(DialogMaker)

class TestDialogButtons : public QObject {
    Q_OBJECT
private slots:
    void iconsAsOnMessageBoxes_data()
    {
        QTest::addColumn<DialogMaker>("make");
        QTest::addColumn<QString>("accept");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<bool>("icons");
        // Every dialog appears twice, once with button icons off and once with them on.
        for (const bool icons : {false, true}) {
            const char *style = icons ? "icons" : "plain";
            QTest::addRow("character table, %s", style) << maker<TCharTableDialog>() << "OKBtn" << "CancelBtn" << icons;
            QTest::addRow("list editor, %s", style) << maker<TEditHistListDialog>() << "OKBtn" << "CancelBtn" << icons;
            QTest::addRow("file list, %s", style) << maker<TFileListDialog>() << "OKBtn" << "CancelBtn" << icons;
            QTest::addRow("text input, %s", style) << maker<TInputTextDialog>() << "OKBtn" << "CancelBtn" << icons;
            QTest::addRow("items to tick, %s", style) << maker<TSelectListItemsDialog>() << "OKBtn" << "CancelBtn" << icons;
            // These two dialogs name their buttons differently from the others, so the names
            // travel in the row.
            QTest::addRow("folder chooser, %s", style) << maker<TShellDirDialog>() << "btbOK" << "btbCancel" << icons;
            QTest::addRow("header data, %s", style) << maker<TTextEingabe>() << "btOk" << "btCancel" << icons;
        }
    }
    void iconsAsOnMessageBoxes()
    {
        QFETCH(DialogMaker, make);
        QFETCH(QString, accept);
        QFETCH(QString, cancel);
        QFETCH(bool, icons);
        // The proxy wraps a new instance of the current style by name, so only the icon hint
        // changes; QApplication::setStyle takes ownership, and each row replaces the previous
        // style.
        auto *style = new IconButtonsStyle(QApplication::style()->name());
        style->m_icons = icons;
        QApplication::setStyle(style);

        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"), QMessageBox::Ok | QMessageBox::Cancel);
        // The message box is checked first to prove the hint really switches icons on and off,
        // otherwise the dialog comparison below would prove nothing.
        const bool boxHasIcons = !box.button(QMessageBox::Ok)->icon().isNull();
        QCOMPARE(boxHasIcons, icons);

        // Created only after setStyle, so its buttons are built under the row's style.
        const std::unique_ptr<QDialog> dialog = make();
        for (const QString &name : {accept, cancel}) {
            auto *button = dialog->findChild<QPushButton *>(name);
            // Reports the missing object name when a dialog has no such button.
            QVERIFY2(button, qPrintable(name));
            QCOMPARE(!button->icon().isNull(), boxHasIcons);
        }
    }
};

LEXMINT_GUI_TEST_MAIN(TestDialogButtons)
#include "tst_dialogbuttons.moc"
