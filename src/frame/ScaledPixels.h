#pragma once
// Distances in the window layouts are design pixels at 96 pixels per inch; on a monitor
// of another density they are scaled with an integer multiply-divide.

class QScreen;
class QWidget;

namespace lexmint {

int scaledPixels(int designPixels, const QScreen *screen);
int scaledPixels(int designPixels, const QWidget *widget);

} // namespace lexmint
