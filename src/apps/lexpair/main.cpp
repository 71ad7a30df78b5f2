// Lexpair: takes translations over from a second PO file into the one being edited.

#include "compare/PoCompMain.h"
#include "frame/DesktopApp.h"
#include "frame/StartupProbe.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    lexmint::SetUpDesktopApplication(QStringLiteral("lexpair"));
    const auto frmMain = lexmint::StartCompareTool(QCoreApplication::arguments().mid(1));
    frmMain->show();
    lexmint::ReportStartupWhenReady(frmMain.get());
    return app.exec();
}
