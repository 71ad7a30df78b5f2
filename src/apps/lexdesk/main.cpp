// Lexdesk: the project workbench.

#include "frame/DesktopApp.h"
#include "frame/MessageDialogs.h"
#include "frame/StartupProbe.h"
#include "workbench/TransMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    lexmint::SetUpDesktopApplication(QStringLiteral("lexdesk"));
    const auto frmTransMain = lexmint::StartWorkbench();
    // After the start-up, so that the message is in the user's language; the window has
    // only read its settings so far and writes them only when it is closed.
    if (!lexmint::CheckArgumentsAreUtf8(argc, argv))
        return 2;
    frmTransMain->show();
    lexmint::ReportStartupWhenReady(frmTransMain.get(), [&] { return frmTransMain->isPrepared(); });
    return app.exec();
}
