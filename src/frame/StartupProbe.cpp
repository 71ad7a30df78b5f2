#include "frame/StartupProbe.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace lexmint {

void ReportStartupWhenReady(QWidget *window, std::function<bool()> ready)
{
    if (qEnvironmentVariableIsEmpty("LEXMINT_STARTUP_PROBE"))
        return;
    auto *poll = new QTimer(window);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, window, [window, poll, ready = std::move(ready)] {
        const QWindow *handle = window->windowHandle();
        if (!window->isVisible() || !handle || !handle->isExposed() || (ready && !ready()))
            return;
        poll->stop();
        // What is on the screen is what the user sees, so the last paint counts too.
        window->repaint();
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    poll->start();
}

} // namespace lexmint
