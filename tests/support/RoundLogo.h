#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

// A round logo and a way to measure how it was drawn: a red disc on a transparent square.
namespace RoundLogo {

inline QImage image(int size = 240)
{
    QImage logo(size, size, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 20, 20));
    painter.drawEllipse(QRectF(0, 0, size, size));
    return logo;
}

// The bounds of the pixels close to the logo's red in a drawing.
inline QRect drawnBounds(const QImage& drawing)
{
    const QImage image = drawing.convertToFormat(QImage::Format_RGB32);
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

// True when the drawn disc is as wide as it is high (within 3 %).
inline bool drawnRound(const QRect& bounds)
{
    return !bounds.isEmpty() && qAbs(double(bounds.width()) / bounds.height() - 1.0) < 0.03;
}

} // namespace RoundLogo
