/*
 * Builds the small text dialog once and runs it for each request. The constructor lays out a
 * framed column of a label and edit field, a second label and field, and a check box, with OK and
 * Cancel below. It hides the second pair and the check box. Execute fills in the caption, label
 * and text, sizes and places the dialog, and runs it modally. It writes the field back into the
 * caller's string only when OK is pressed.
 */
#include "compare/TextEingabe.h"

#include "dialogs/DialogParts.h"
#include "frame/Placement.h"
#include "frame/ScaledPixels.h"
#include "uitranslate/UiText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lexmint {

TTextEingabe::TTextEingabe(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TextEingabe"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    gbFrame = new QFrame(this);
    gbFrame->setObjectName(QStringLiteral("gbFrame"));
    gbFrame->setFrameShape(QFrame::StyledPanel);
    laText = new QLabel(gbFrame);
    laText->setObjectName(QStringLiteral("laText"));
    edText = new QLineEdit(gbFrame);
    edText->setObjectName(QStringLiteral("edText"));
    // The label's mnemonic moves focus to the field.
    laText->setBuddy(edText);
    laText2 = new QLabel(gbFrame);
    laText2->setObjectName(QStringLiteral("laText2"));
    edText2 = new QLineEdit(gbFrame);
    edText2->setObjectName(QStringLiteral("edText2"));
    laText2->setBuddy(edText2);
    cbOption = new QCheckBox(gbFrame);
    cbOption->setObjectName(QStringLiteral("cbOption"));
    // Hidden widgets take no room in the vertical layout, so the dialog shows only one field until
    // a caller shows these.
    for (QWidget *w : {static_cast<QWidget *>(laText2), static_cast<QWidget *>(edText2), static_cast<QWidget *>(cbOption)})
        w->hide();

    auto *buttons = new QDialogButtonBox(this);
    btOk = buttons->addButton(_("OK"), QDialogButtonBox::AcceptRole);
    btOk->setObjectName(QStringLiteral("btOk"));
    // As default button, OK is pressed by Enter in the edit field.
    btOk->setDefault(true);
    btCancel = buttons->addButton(_("Cancel"), QDialogButtonBox::RejectRole);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    giveDialogButtonIcons(btOk, btCancel);
    // The button roles given above decide which of these two signals each button emits.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *frameLayout = new QVBoxLayout(gbFrame);
    frameLayout->addWidget(laText);
    frameLayout->addWidget(edText);
    frameLayout->addWidget(laText2);
    frameLayout->addWidget(edText2);
    frameLayout->addWidget(cbOption);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbFrame);
    layout->addWidget(buttons);
    // Scaled so the field keeps the same visible width at any screen scaling.
    edText->setMinimumWidth(scaledPixels(280, this));
}

bool TTextEingabe::Execute(QPoint pos, const QString &caption, const QString &label, QString &text)
{
    setWindowTitle(caption);
    laText->setText(label);
    edText->setText(text);
    // Selected so that typing replaces the old text at once.
    edText->selectAll();
    edText->setFocus();
    // Sized for the new caption and label before placing, so placement uses the final size.
    adjustSize();
    PlaceDialog(this, pos);
    // On Cancel or closing, the caller's text stays as it was.
    if (exec() != QDialog::Accepted)
        return false;
    text = edText->text();
    return true;
}

} // namespace lexmint
