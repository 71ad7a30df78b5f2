#include "frame/Placement.h"

#include "frame/WorkArea.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lexmint {

namespace {

const char *const MainWindowProperty = "lexmintMainWindow";

// The control's rectangle on the screen: a child through its parent, a window by its frame.
QRect screenRect(const QWidget *control)
{
    if (!control)
        return {};
    if (const QWidget *parent = control->parentWidget(); parent && !control->isWindow())
        return QRect(parent->mapToGlobal(control->pos()), control->size());
    return control->frameGeometry();
}

QScreen *screenNearest(QPoint p)
{
    if (QScreen *s = QGuiApplication::screenAt(p))
        return s;
    QScreen *best = QGuiApplication::primaryScreen();
    long long bestDistance = std::numeric_limits<long long>::max();
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *s : screens) {
        const QRect g = s->geometry();
        const long long dx = std::max({g.left() - p.x(), 0, p.x() - g.right()});
        const long long dy = std::max({g.top() - p.y(), 0, p.y() - g.bottom()});
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = s;
        }
    }
    return best;
}

int dpiOf(const QScreen *screen)
{
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
}

// A window not shown yet gets the size it will be shown with.
QSize frameSize(QWidget *form)
{
    if (!form->isVisible() && !form->testAttribute(Qt::WA_Resized))
        form->adjustSize();
    return form->frameGeometry().size();
}

// The frame a window manager typically draws around a decorated window: a title bar of
// about two text lines and thin borders. None on a platform without window decorations.
QMargins expectedFrame(const QWidget *form)
{
    if (!form->isWindow() || form->windowFlags().testFlag(Qt::FramelessWindowHint)
        || QGuiApplication::platformName() == u"offscreen")
        return {};
    const int border = std::max(1, form->fontMetrics().height() / 4);
    const int title = std::max(form->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, form),
                               form->fontMetrics().height() * 2);
    return {border, title, border, border};
}

void centreOn(QWidget *form, const QRect &area)
{
    const QSize size = frameSize(form);
    form->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void centreOnScreen(QWidget *form)
{
    const QWidget *main = mainWindow();
    const QScreen *screen = main ? main->screen() : QGuiApplication::primaryScreen();
    if (screen)
        centreOn(form, screen->availableGeometry());
}

void centreOnMainWindow(QWidget *form)
{
    const QWidget *main = mainWindow();
    if (main && main != form && main->isVisible())
        centreOn(form, main->frameGeometry());
    else
        centreOnScreen(form);
}

bool isCentring(QPoint pos, QWidget *form)
{
    if (pos == ScreenCenterPos) {
        centreOnScreen(form);
        return true;
    }
    if (pos == MainFormCenterPos) {
        centreOnMainWindow(form);
        return true;
    }
    return false;
}

} // namespace

void markAsMainWindow(QWidget *window)
{
    if (window)
        window->setProperty(MainWindowProperty, true);
}

QWidget *mainWindow()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w->property(MainWindowProperty).toBool())
            return w;
    return nullptr;
}

QPoint TopLeftPos(const QWidget *control, int dx, int dy)
{
    const QRect r = screenRect(control);
    return {r.x() + dx, r.y() + dy};
}

QPoint BottomLeftPos(const QWidget *control, int dx, int dy)
{
    const QRect r = screenRect(control);
    return {r.x() + dx, r.y() + r.height() + dy};
}

QPoint TopRightPos(const QWidget *control, int dx, int dy)
{
    const QRect r = screenRect(control);
    return {r.x() + r.width() + dx, r.y() + dy};
}

QPoint BottomRightPos(const QWidget *control, int dx, int dy)
{
    const QRect r = screenRect(control);
    return {r.x() + r.width() + dx, r.y() + r.height() + dy};
}

QPoint MousePos(int dx, int dy)
{
    return QCursor::pos() + QPoint(dx, dy);
}

void ClampToWorkArea(QPoint &pos, int height, int width)
{
    const QScreen *screen = screenNearest(pos);
    if (!screen)
        return;
    pos = clampToWorkArea(pos, QSize(width, height), screen->availableGeometry(), dpiOf(screen));
}

void FitToWorkArea(QWidget *form)
{
    if (!form)
        return;
    QRect g = form->frameGeometry();
    const QScreen *screen = screenNearest(g.center());
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Before the window manager has framed a new window, its frame is not known; the
    // title bar it will get must fit on the screen as well.
    const QMargins assumed = g.size() == form->size() ? expectedFrame(form) : QMargins();
    g = g.marginsAdded(assumed);
    const QSize frame = g.size() - form->size();
    const QSize client = form->size().boundedTo(area.size() - frame).expandedTo(form->minimumSize());
    if (client != form->size()) {
        form->resize(client);
        g = form->frameGeometry().marginsAdded(assumed);
    }
    QPoint pos = g.topLeft();
    ClampToWorkArea(pos, g.height(), g.width());
    // A window nearly as large as the work area has no room for the clamp's distance
    // from the edges; it then lies against them.
    if (g.width() <= area.width())
        pos.setX(std::clamp(pos.x(), area.left(), area.left() + area.width() - g.width()));
    if (g.height() <= area.height())
        pos.setY(std::clamp(pos.y(), area.top(), area.top() + area.height() - g.height()));
    // move() places the frame's corner, also of a frame still to come.
    form->move(pos);
}

void PlaceDialog(QWidget *form, QPoint pos, bool above)
{
    if (!form || isCentring(pos, form))
        return;
    const QSize size = frameSize(form);
    const QPoint current = form->frameGeometry().topLeft();
    QPoint p(pos.x() < 0 ? current.x() : pos.x(), pos.y() < 0 ? current.y() : pos.y());
    if (above)
        p.ry() -= size.height();
    ClampToWorkArea(p, size.height(), size.width());
    form->move(p);
}

void PlaceWindowAt(QWidget *form, QPoint pos)
{
    if (!form || isCentring(pos, form))
        return;
    const QSize size = frameSize(form);
    ClampToWorkArea(pos, size.height(), size.width());
    form->move(pos);
}

} // namespace lexmint
