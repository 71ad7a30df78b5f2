// Template creation from Lexdesk's window, for bench/window-extract-bench.sh: the
// window starts as Lexdesk does (the last project of its settings, the language of
// -lang:CODE), its "Create template" button is pressed once the window is ready, and
// the program prints the run's wall time and the longest stretch in which the window's
// event loop did not get through, measured with a 1 ms timer. Then it ends, or with
// --hold SECONDS shows the result that long first (for screenshots).
//
//     lexdesk-extract-bench [-lang:CODE] [--hold SECONDS]
//
// Output, two lines: "window <seconds> s, longest stall <ms> ms, stalls over 100 ms
// <count>, timer ticks <count>, status <status line>" and "longest stall ended <seconds>
// s into the run, status then: <status line>".

#include "workbench/TransMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <cstdio>

using namespace lexmint;

namespace {

// The gaps between ticks of a timer that wants to run every millisecond: a gap is time
// in which no event was handled.
class StallMeter : public QObject {
public:
    // `where` names what the window was doing, for the report of the longest stall.
    explicit StallMeter(std::function<QString()> where) : m_where(std::move(where))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop()
    {
        tick();
        m_timer.stop();
    }
    double longestMs() const { return double(m_longest) / 1e6; }
    // Seconds into the run at which the longest stall ended, and the status line then.
    double longestAtSeconds() const { return double(m_longestAt) / 1e9; }
    QString longestWhere() const { return m_longestWhere; }
    int over100ms() const { return m_over100; }
    int ticks() const { return m_ticks; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 gap = now - m_last;
        if (gap > m_longest) {
            m_longest = gap;
            m_longestAt = now;
            m_longestWhere = m_where();
        }
        if (gap > 100'000'000)
            ++m_over100;
        ++m_ticks;
        m_last = now;
    }

    std::function<QString()> m_where;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_longestAt = 0;
    QString m_longestWhere;
    int m_over100 = 0;
    int m_ticks = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int holdSeconds = 0;
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--hold") == 0)
            holdSeconds = QByteArray(argv[i + 1]).toInt();

    const auto window = StartWorkbench();
    window->show();
    StallMeter meter([&] { return window->laProgress->text(); });
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, &app, [&] {
        if (!window->isPrepared())
            return;
        ready.stop();
        QElapsedTimer wall;
        meter.start();
        wall.start();
        window->btExtract->click();
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        meter.stop();
        std::printf("window %.3f s, longest stall %.1f ms, stalls over 100 ms %d, timer ticks %d, status %s\n", seconds,
                    meter.longestMs(), meter.over100ms(), meter.ticks(), qPrintable(window->laProgress->text()));
        std::printf("longest stall ended %.3f s into the run, status then: %s\n", meter.longestAtSeconds(),
                    qPrintable(meter.longestWhere()));
        std::fflush(stdout);
        QTimer::singleShot(holdSeconds * 1000, &app, [&] { window->close(); });
    });
    ready.start(20);
    return app.exec();
}
