// Lexfuse: merges one translation with a new template.

#include "frame/StartupProbe.h"
#include "mergetool/MergeMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lexfuse"));
    const auto frmMerge = lexmint::StartMergeTool(QCoreApplication::arguments().mid(1));
    frmMerge->show();
    lexmint::ReportStartupWhenReady(frmMerge.get());
    return app.exec();
}
