/*
 * Converts twip geometry to pixels and passes it to widgets. Each value is rounded on its own:
 * 1440 twips give 96 pixels, and 22 twips give 1.
 */
#include "Twips.h"

#include <QWidget>

namespace Twips {

QRect rect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

void place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(rect(left, top, width, height));
}

void move(QWidget* widget, int left, int top)
{
    widget->move(toPixels(left), toPixels(top));
}

void resize(QWidget* widget, int width, int height)
{
    widget->resize(toPixels(width), toPixels(height));
}

} // namespace Twips
