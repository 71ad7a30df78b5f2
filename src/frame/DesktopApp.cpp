/*
 * Sets up a suite program's identity on the desktop (entry id and icon) and two application-wide
 * helpers: a proxy style that widens captioned push buttons, and an event filter that fits newly
 * shown windows into the work area. Each helper marks itself, the style by its type and the filter
 * by its object name, so repeated setup adds nothing. A QApplication must already exist, since
 * both are attached to it.
 */
#include "frame/DesktopApp.h"

#include "frame/Placement.h"
#include "frame/ScaledPixels.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QSvgRenderer>
#include <QWidget>

namespace lexmint {

namespace {

// Keeps shown windows inside the work area; see KeepWindowsInWorkArea().
class WorkAreaKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, this filter sees the Show event of every widget; it only
    // watches and always passes the event on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Show arrives before the window is mapped, so a change here is never seen.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && !placesItself(w))
                FitToWorkArea(w);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Only plain windows and dialogs that are neither maximised nor full screen are fitted; every
    // other type, tool windows included, stays where it is placed.
    static bool placesItself(const QWidget *w)
    {
        switch (w->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
            return (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
        default:   // pop-ups, tool tips, splash screens, sheets
            return true;
        }
    }
};

const char *const KeeperName = "lexmintWorkAreaKeeper";

class SuiteStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget) const override
    {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        if (type == CT_PushButton) {
            const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
            // Icon-only buttons keep their size; a captioned one grows on both sides, 12 design
            // pixels in all before scaling.
            if (button && !button->text.isEmpty())
                size.rwidth() += 2 * scaledPixels(ExtraTextMargin, widget);
        }
        return size;
    }

private:
    static constexpr int ExtraTextMargin = 6;   // design pixels on each side of the text
};

} // namespace

QString desktopEntryId(const QString &programId)
{
    // An empty id returns empty, since front() needs a character; only the first letter is raised,
    // so "x" gives "io.github.lexmint.X".
    if (programId.isEmpty())
        return {};
    return QStringLiteral("io.github.lexmint.") + programId.front().toUpper() + programId.mid(1);
}

QIcon programIcon(const QString &programId)
{
    const QString file = QStringLiteral(":/lexmint/icons/%1.svg").arg(programId);
    // A missing resource or an SVG that fails to parse gives a null icon.
    if (!QFile::exists(file))
        return {};
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return {};
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void KeepWindowsInWorkArea()
{
    QCoreApplication *app = QCoreApplication::instance();
    // The keeper is the application's child and is found again by its object name; without an
    // application, or after an earlier call, nothing is added.
    if (!app || app->findChild<QObject *>(QLatin1String(KeeperName), Qt::FindDirectChildrenOnly))
        return;
    auto *keeper = new WorkAreaKeeper(app);
    keeper->setObjectName(QLatin1String(KeeperName));
    app->installEventFilter(keeper);
}

void UseSuiteStyle()
{
    if (dynamic_cast<SuiteStyle *>(QApplication::style()))
        return;
    // The proxy wraps a fresh instance of the current style made from its name, because the
    // application deletes the style it replaces.
    QApplication::setStyle(new SuiteStyle(QStyleFactory::create(QApplication::style()->name())));
}

QString applicationStyleName()
{
    const QStyle *style = QApplication::style();
    // Only one proxy layer is looked through: with the suite style over Fusion this returns
    // Fusion's name.
    if (const auto *proxy = dynamic_cast<const QProxyStyle *>(style))
        style = proxy->baseStyle();
    return style ? style->name() : QString();
}

void SetUpDesktopApplication(const QString &programId)
{
    QApplication::setApplicationName(programId);
    QGuiApplication::setDesktopFileName(desktopEntryId(programId));
    QApplication::setWindowIcon(programIcon(programId));
    UseSuiteStyle();
    KeepWindowsInWorkArea();
}

} // namespace lexmint
