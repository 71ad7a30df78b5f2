// Lexfuse: merges one translation with a new template.

#include "mergetool/MergeMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lexfuse"));
    const auto frmMerge = lexmint::StartMergeTool(QCoreApplication::arguments().mid(1));
    frmMerge->show();
    return app.exec();
}
