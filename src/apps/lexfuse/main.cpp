// Lexfuse: merges one translation with a new template.

#include "frame/DesktopApp.h"
#include "frame/StartupProbe.h"
#include "mergetool/MergeMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    lexmint::SetUpDesktopApplication(QStringLiteral("lexfuse"));
    const auto frmMerge = lexmint::StartMergeTool(QCoreApplication::arguments().mid(1));
    frmMerge->show();
    lexmint::ReportStartupWhenReady(frmMerge.get());
    return app.exec();
}
