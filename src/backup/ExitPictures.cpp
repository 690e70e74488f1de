/*
 * Paints the pictures for the exit confirmation's two buttons and its mouse pointer in code, so no
 * image files are needed. confirm and cancel each pick one of two palettes by highlighted and pass
 * drawPicture a lambda that draws their sign, a tick or a barred ring, into a square that
 * drawPicture computes. drawPicture lays out the face, sign and word from pictureSize alone, so
 * every picture scales with it.
 */
#include "ExitPictures.h"

#include "Twips.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <functional>

namespace ExitPictures {

namespace {

// The five colours of one button state; confirm and cancel each hold a highlighted set and a plain
// set.
struct Palette
{
    QColor light;  // top of the button face
    QColor dark;   // bottom of the button face
    QColor border;
    QColor text;
    QColor sign;
};

// A rounded button face, the word on the left half and the sign drawn on the right.
QPixmap drawPicture(const QString& word, const Palette& colours,
                    const std::function<void(QPainter&, const QRectF&)>& drawSign)
{
    const QSize size = pictureSize();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Inset by the pen width so the whole 1.5-wide border stroke, centred on the edge, stays
    // inside the pixmap.
    const QRectF face = QRectF(pixmap.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient gradient(face.topLeft(), face.bottomLeft());
    gradient.setColorAt(0, colours.light);
    gradient.setColorAt(1, colours.dark);
    painter.setPen(QPen(colours.border, 1.5));
    painter.setBrush(gradient);
    painter.drawRoundedRect(face, 7, 7);

    // The sign square sits 5 from the top and so 5 from the bottom; for example, a face 34 high
    // gives a 24-wide square ending 8 before the right edge.
    const qreal signSide = face.height() - 10;
    const QRectF sign(face.right() - 8 - signSide, face.top() + 5, signSide, signSide);
    drawSign(painter, sign);

    QFont font(QStringLiteral("B Nazanin"));
    font.setPixelSize(int(face.height() * 0.5));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colours.text);
    // The word's box runs from 6 past the left edge to 4 short of the sign.
    const QRectF textArea(face.left() + 6, face.top(), sign.left() - face.left() - 10,
                          face.height());
    QTextOption option(Qt::AlignCenter);
    // Right to left so the Persian words are shaped and ordered correctly.
    option.setTextDirection(Qt::RightToLeft);
    painter.drawText(textArea, word, option);
    return pixmap;
}

} // namespace

QSize pictureSize()
{
    return QSize(Twips::toPixels(1800), Twips::toPixels(540));
}

QPixmap confirm(const QString& word, bool highlighted)
{
    const Palette colours = highlighted
        ? Palette{QColor(0x6c, 0xc8, 0x6c), QColor(0x2f, 0x8a, 0x3a), QColor(0x1f, 0x5e, 0x27),
                  Qt::white, Qt::white}
        : Palette{QColor(0xf4, 0xfa, 0xf3), QColor(0xdc, 0xec, 0xda), QColor(0x86, 0xad, 0x83),
                  QColor(0x1f, 0x5e, 0x27), QColor(0x2f, 0x8a, 0x3a)};
    // The lambda takes colours by reference; it is only called inside drawPicture, before colours
    // goes out of scope.
    return drawPicture(word, colours, [&colours](QPainter& painter, const QRectF& area) {
        QPainterPath tick;
        tick.moveTo(area.left() + area.width() * 0.12, area.top() + area.height() * 0.55);
        tick.lineTo(area.left() + area.width() * 0.40, area.top() + area.height() * 0.82);
        tick.lineTo(area.left() + area.width() * 0.90, area.top() + area.height() * 0.18);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colours.sign, area.width() * 0.16, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.drawPath(tick);
    });
}

QPixmap cancel(const QString& word, bool highlighted)
{
    const Palette colours = highlighted
        ? Palette{QColor(0xe8, 0x6a, 0x5f), QColor(0xb0, 0x2a, 0x22), QColor(0x7a, 0x1c, 0x16),
                  Qt::white, Qt::white}
        : Palette{QColor(0xfb, 0xf2, 0xf1), QColor(0xf0, 0xdc, 0xda), QColor(0xb8, 0x86, 0x82),
                  QColor(0x7a, 0x1c, 0x16), QColor(0xc0, 0x30, 0x28)};
    return drawPicture(word, colours, [&colours](QPainter& painter, const QRectF& area) {
        const qreal stroke = area.width() * 0.13;
        const QRectF ring = area.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colours.sign, stroke));
        painter.drawEllipse(ring);
        // The bar of the sign runs from top left to bottom right inside the ring.
        const qreal inset = ring.width() * (1 - 0.7071) / 2;
        painter.drawLine(QPointF(ring.left() + inset, ring.top() + inset),
                         QPointF(ring.right() - inset, ring.bottom() - inset));
    });
}

QCursor pointer()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF arrow({{1, 1}, {1, 23}, {6.5, 18}, {10.5, 27}, {14, 25.5}, {10, 16.5},
                           {17, 16.5}});
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(QColor(0x2f, 0x8a, 0x3a));
    painter.drawPolygon(arrow);
    // Painting ends before the pixmap becomes the cursor, whose hot spot (1, 1) is the arrow's
    // tip.
    painter.end();
    return QCursor(pixmap, 1, 1);
}

} // namespace ExitPictures
