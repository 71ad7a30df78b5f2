#pragma once
// Message boxes placed next to the control concerned.
//
// A message comes either as a plain text (already translated and filled in; a "|" in it
// is just a character) or from a pattern with its own caption before a "|":
//
//     ErrorDialog(BottomLeftPos(btMerge), DialogMessage::fromPattern(_("Cannot rename %s to %s"), {a, b}));
//     ConfirmDialog(MousePos(), _("Clear whole directory list?"));
//     InfoDialog(DialogMessage(caption, text));
//
// Without a position a box is centred on the main window (MainFormCenterPos).

#include "frame/DialogMessage.h"
#include "frame/Placement.h"

#include <QMessageBox>

namespace lexmint {

// A message box placed at pos (its top-left corner, moved into the work area) once it
// knows its size, which it does only while it is being shown. For boxes with buttons of
// their own; the functions below build the standard ones on it. Its width already takes
// a long caption into account: the box makes room for the title's text plus 50 pixels.
class PlacedMessageBox : public QMessageBox {
public:
    PlacedMessageBox(QWidget *parent, QPoint pos) : QMessageBox(parent), m_pos(pos) {}

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPoint m_pos;
};

enum class MessageKind { Warning, Error, Information, Confirmation };

// A modal box that stays on top. Its caption is the message's caption, or the kind's own
// title; the box is widened so that a long caption fits. pos is the box's top-left corner
// (moved into the work area), or ScreenCenterPos / MainFormCenterPos. Without a default
// button, OK is the default when offered, else Yes, else Retry. Returns the button
// pressed; closing the box counts as its escape button (No in a Yes/No box).
QMessageBox::StandardButton PlacedMessageDialog(const DialogMessage &message, MessageKind kind, QPoint pos,
                                                QMessageBox::StandardButton defaultButton,
                                                QMessageBox::StandardButtons buttons);

// Yes/No question; true when Yes was pressed.
bool ConfirmDialog(QPoint pos, const DialogMessage &message,
                   QMessageBox::StandardButton defaultButton = QMessageBox::Yes);
bool ConfirmDialog(const DialogMessage &message, QMessageBox::StandardButton defaultButton = QMessageBox::Yes);

void InfoDialog(QPoint pos, const DialogMessage &message);
void InfoDialog(const DialogMessage &message);

void ErrorDialog(QPoint pos, const DialogMessage &message);
void ErrorDialog(const DialogMessage &message);

// For main(), before anything reads or writes a file: true when every command-line
// argument can be used; else shows an error naming the first one that is not valid
// UTF-8 (platform/Arguments.h) and returns false, and the program ends.
bool CheckArgumentsAreUtf8(int argc, const char *const *argv);

} // namespace lexmint
