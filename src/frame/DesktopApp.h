#pragma once
// What a desktop needs to know of a program of the suite, set once in main() before the
// first window is created:
//
//     QApplication app(argc, argv);
//     SetUpDesktopApplication(QStringLiteral("lexfuse"));
//
// The program id names the executable, its desktop entry (io.github.lexmint.Lexfuse.desktop,
// named in the reverse-domain form that software centres look up) and its icon
// (lexfuse.svg in the icon theme, built into the program as well), so that the window
// manager and the task bar show the suite's icon and group the windows with the entry.
// Every window and dialog the program shows is kept inside the work area of its monitor,
// and drawn in the suite's style (UseSuiteStyle()).

#include <QIcon>
#include <QString>

namespace lexmint {

void SetUpDesktopApplication(const QString &programId);

// The name of the program's desktop entry without ".desktop": "io.github.lexmint.Lexfuse"
// for "lexfuse".
QString desktopEntryId(const QString &programId);

// The program's icon, drawn from the SVG built into the suite at the sizes desktops
// ask for; a null icon for an id that has none.
QIcon programIcon(const QString &programId);

// Fits each window or dialog into the work area of its monitor when it is shown:
// one larger than the work area is made smaller (down to its minimum size), and one
// standing partly off the work area is moved onto it. Menus, pop-ups and tool tips place
// themselves. Installed on the application once; further calls do nothing.
void KeepWindowsInWorkArea();

// The platform's style with more room around the text of push buttons: the tight
// margins of some styles (Fusion's) let a long caption such as "Zusammenführen" touch
// the button's frame. Installed on the application once; further calls do nothing.
void UseSuiteStyle();

// The name of the style the application draws with, looking through the suite's own
// layer (for widgets that need a style of the same kind of their own).
QString applicationStyleName();

} // namespace lexmint
