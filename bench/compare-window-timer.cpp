// Times Lexpair's window on a pair of catalogues, for bench/compare-bench.sh: from the
// start of the process until the first difference is drawn ("open MS"), and each step to
// the next difference until it is drawn ("step MS", one line per step). Drawing is forced
// synchronously (a repaint of the whole window), so each figure includes it.
//
// usage: compare-window-timer EDITED COMPARISON [STEPS]   (STEPS default 20)
// Run with QT_QPA_PLATFORM=offscreen for figures without a display server.

#include "compare/PoCompMain.h"
#include "platform/HeapTuning.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    if (qEnvironmentVariableIsSet("TUNE"))
        lexmint::PreferLargePageHeap(std::size_t(64) << 20);
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: compare-window-timer EDITED COMPARISON [STEPS]\n");
        return 2;
    }
    const int steps = args.size() > 3 ? args[3].toInt() : 20;
    const QTemporaryDir settings;   // the user's own settings stay untouched
    lexmint::TfrmMain frm({args[1], args[2]}, {}, settings.filePath(QStringLiteral("timer.ini")));
    frm.show();
    QElapsedTimer waited;
    waited.start();
    while (!frm.isPrepared() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!frm.isPrepared() || frm.model().IdList().empty()) {
        std::fprintf(stderr, "the pair did not load, or has no differences\n");
        return 1;
    }
    frm.repaint();
    std::printf("open %.3f\n", clock.nsecsElapsed() / 1e6);
    for (int i = 0; i < steps && frm.model().IdIndex() + 1 < int(frm.model().IdList().size()); ++i) {
        QElapsedTimer step;
        step.start();
        frm.bbDown->click();
        frm.repaint();
        std::printf("step %.3f\n", step.nsecsElapsed() / 1e6);
    }
    return 0;
}
