#pragma once
// Alt shortcuts for the labelled controls of a window, chosen at run time.
//
// The English texts carry no shortcut markers, since a marker chosen for English would
// collide in other languages; the shortcuts are picked from the texts on show instead,
// in whatever language the user interface speaks. Controls that are shown together get
// different letters; pages of one tab or stacked widget are never shown together, so
// they may share. Tabs choose first, then push buttons, then check and radio buttons,
// then labels, each kind the window's own controls before those of its pages; a letter
// at the start of a word is preferred. A dense window has more controls than letters;
// the ones left over get no shortcut.

#include <QString>

class QWidget;

namespace lexmint {

// Gives every button with a text, every label with a buddy and every tab of the window
// a shortcut letter where one is free; dialogs owned by the window are windows of their
// own and are left alone. Texts that already carry a marker keep it, so the
// function is run again, cheaply, after texts have changed.
void AssignMnemonics(QWidget *window);

// The text as shown, without its marker ("&&" stands for one "&").
QString withoutMnemonic(const QString &text);

} // namespace lexmint
