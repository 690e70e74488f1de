#pragma once

#include <QRect>

class QWidget;

// Places and sizes are given in twips: 1440 to the inch, so 15 twips are one pixel at 96 dpi.
namespace Twips {
constexpr int perPixel = 15;
constexpr int toPixels(int twips) { return (twips + perPixel / 2) / perPixel; }
constexpr int fromPixels(int pixels) { return pixels * perPixel; }
QRect rect(int left, int top, int width, int height);
// Sets a widget's geometry literally, from the left edge, whatever its layout direction.
void place(QWidget* widget, int left, int top, int width, int height);
void move(QWidget* widget, int left, int top);
void resize(QWidget* widget, int width, int height);
} // namespace Twips
