// Lexdesk: the project workbench.

#include "frame/StartupProbe.h"
#include "workbench/TransMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lexdesk"));
    const auto frmTransMain = lexmint::StartWorkbench();
    frmTransMain->show();
    lexmint::ReportStartupWhenReady(frmTransMain.get(), [&] { return frmTransMain->isPrepared(); });
    return app.exec();
}
