/*
 * Scales design pixels to a screen's logical density through scaleForDpi; a widget stands for its
 * screen, no screen for the primary one, and no screen at all for 96 dpi.
 */
#include "frame/ScaledPixels.h"

#include "frame/WorkArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace lexmint {

int scaledPixels(int designPixels, const QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
    return scaleForDpi(designPixels, dpi);
}

int scaledPixels(int designPixels, const QWidget *widget)
{
    return scaledPixels(designPixels, widget ? widget->screen() : nullptr);
}

} // namespace lexmint
