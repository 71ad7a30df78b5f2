/*
 * Shows modal message boxes at a chosen point. PlacedMessageDialog builds a PlacedMessageBox, sets
 * its icon and title from the MessageKind, and sets its buttons and its default and escape
 * buttons. It then runs the box and returns the button pressed. The Confirm, Info and Error
 * helpers fix the kind and buttons. Their overloads without a point use MainFormCenterPos.
 */
#include "frame/MessageDialogs.h"

#include "platform/Arguments.h"
#include "uitranslate/UiText.h"

#include <QShowEvent>

namespace lexmint {

void PlacedMessageBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    // Placement comes after the base class has handled the show, so it is applied each time the
    // box appears.
    PlaceWindowAt(this, m_pos);
}

namespace {

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the listed kinds; the box then has no icon.
    return QMessageBox::NoIcon;
}

QString titleOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return _("Warning");
    case MessageKind::Error:
        return _("Error");
    case MessageKind::Information:
        return _("Information");
    case MessageKind::Confirmation:
        return _("Confirm");
    }
    return {};
}

} // namespace

QMessageBox::StandardButton PlacedMessageDialog(const DialogMessage &message, MessageKind kind, QPoint pos,
                                                QMessageBox::StandardButton defaultButton,
                                                QMessageBox::StandardButtons buttons)
{
    QWidget *owner = mainWindow();
    // The box is owned by the main window only while that window exists and is visible; otherwise
    // it has no parent.
    PlacedMessageBox box(owner && owner->isVisible() ? owner : nullptr, pos);
    box.setObjectName(QStringLiteral("PlacedMessageDialog"));
    box.setIcon(iconOf(kind));
    box.setWindowTitle(message.caption.isEmpty() ? titleOf(kind) : message.caption);
    box.setText(message.text);
    // Plain text keeps a message containing markup characters from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setStandardButtons(buttons);
    // The fallback default is Ok, else Yes, else Retry; for Yes|No it is Yes.
    if (defaultButton == QMessageBox::NoButton)
        defaultButton = buttons.testFlag(QMessageBox::Ok)    ? QMessageBox::Ok
                        : buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes
                                                             : QMessageBox::Retry;
    // A default button that is not among the box's buttons is not set.
    if (box.button(defaultButton))
        box.setDefaultButton(defaultButton);
    // Closing a question without Cancel answers No.
    if (buttons.testFlag(QMessageBox::No) && !buttons.testFlag(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::No);
    // Setting the modality rebuilds the window flags, so the flag comes after it.
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);

    const int result = box.exec();
    // A negative result becomes NoButton; any other result is the standard button that closed the
    // box.
    return result < 0 ? QMessageBox::NoButton : static_cast<QMessageBox::StandardButton>(result);
}

bool ConfirmDialog(QPoint pos, const DialogMessage &message, QMessageBox::StandardButton defaultButton)
{
    // Any answer other than Yes, including closing the box, which answers No, gives false.
    return PlacedMessageDialog(message, MessageKind::Confirmation, pos, defaultButton,
                               QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

bool ConfirmDialog(const DialogMessage &message, QMessageBox::StandardButton defaultButton)
{
    return ConfirmDialog(MainFormCenterPos, message, defaultButton);
}

void InfoDialog(QPoint pos, const DialogMessage &message)
{
    PlacedMessageDialog(message, MessageKind::Information, pos, QMessageBox::Ok, QMessageBox::Ok);
}

void InfoDialog(const DialogMessage &message)
{
    InfoDialog(MainFormCenterPos, message);
}

void ErrorDialog(QPoint pos, const DialogMessage &message)
{
    PlacedMessageDialog(message, MessageKind::Error, pos, QMessageBox::Ok, QMessageBox::Ok);
}

void ErrorDialog(const DialogMessage &message)
{
    ErrorDialog(MainFormCenterPos, message);
}

bool CheckArgumentsAreUtf8(int argc, const char *const *argv)
{
    const std::optional<QString> bad = firstArgumentNotUtf8(argc, argv);
    // The bad argument is shown to the user, and false is returned after the error box is closed.
    if (!bad)
        return true;
    ErrorDialog(ScreenCenterPos,
                DialogMessage::fromPattern(_("The argument \"%s\" is not valid UTF-8; names in another encoding cannot be used."),
                                           {*bad}));
    return false;
}

} // namespace lexmint
