// Lexfuse: merges one translation with a new template.

#include "frame/DesktopApp.h"
#include "frame/MessageDialogs.h"
#include "frame/StartupProbe.h"
#include "mergetool/MergeMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    lexmint::SetUpDesktopApplication(QStringLiteral("lexfuse"));
    const auto frmMerge = lexmint::StartMergeTool(QCoreApplication::arguments().mid(1));
    // After the start-up, so that the message is in the user's language; the window has
    // only read its settings so far.
    if (!lexmint::CheckArgumentsAreUtf8(argc, argv))
        return 2;
    frmMerge->show();
    lexmint::ReportStartupWhenReady(frmMerge.get());
    return app.exec();
}
