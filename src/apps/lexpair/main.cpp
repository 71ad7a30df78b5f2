// Lexpair: takes translations over from a second PO file into the one being edited.

#include "compare/PoCompMain.h"
#include "frame/DesktopApp.h"
#include "frame/MessageDialogs.h"
#include "frame/StartupProbe.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    lexmint::SetUpDesktopApplication(QStringLiteral("lexpair"));
    const auto frmMain = lexmint::StartCompareTool(QCoreApplication::arguments().mid(1));
    // After the start-up, so that the message is in the user's language; the window has
    // only read its settings and files so far and writes them only when it is closed.
    if (!lexmint::CheckArgumentsAreUtf8(argc, argv))
        return 2;
    frmMain->show();
    lexmint::ReportStartupWhenReady(frmMain.get(), [&] { return frmMain->isPrepared(); });
    return app.exec();
}
