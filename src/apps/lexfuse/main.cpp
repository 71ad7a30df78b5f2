// Lexfuse: merges one translation with a new template.

#include "frame/InitProg.h"
#include "mergetool/MergeMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lexfuse"));
    // The resource-string domains only: Lexfuse reads no configuration file and keeps the
    // translation runtime's own language.
    lexmint::InitTranslationDomains({QStringLiteral("delphi10"), QStringLiteral("units")});
    lexmint::TfrmMerge frmMerge(QCoreApplication::arguments().mid(1));
    frmMerge.show();
    return app.exec();
}
