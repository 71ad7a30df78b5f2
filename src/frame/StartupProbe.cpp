/*
 * Polls every millisecond until the window is visible, exposed and reports itself ready, then
 * repaints it, writes the report to standard output and ends the event loop with exit code 0.
 */
#include "frame/StartupProbe.h"

#include "frame/Help.h"
#include "uitranslate/UiTranslator.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace lexmint {

void ReportStartupWhenReady(QWidget *window, std::function<bool()> ready)
{
    if (qEnvironmentVariableIsEmpty("LEXMINT_STARTUP_PROBE"))
        return;
    // The timer is a child of the window, so it is deleted with it; it keeps polling until every
    // condition holds in the same tick.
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
        if (qEnvironmentVariable("LEXMINT_STARTUP_PROBE") == u"files") {
            const auto line = [](const char *name, const QString &value) {
                std::fprintf(stdout, "%s: %s\n", name, value.toLocal8Bit().constData());
            };
            line("help", HelpWindows::defaultHelpFolder());
            line("manual", ManualFile());
            line("language", currentLanguage());
            line("desktop entry", QGuiApplication::desktopFileName());
        }
        // Flushed before exiting so the reader gets the lines even when standard output is a
        // buffered pipe.
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    poll->start();
}

} // namespace lexmint
