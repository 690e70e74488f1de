/*
 * Paints the confirm button of the theme confirmation into a transparent pixmap of the requested
 * size. The pixmap holds a rounded, vertically shaded frame, a check mark at its right end, and
 * the confirm word centred in the space left of the mark, in warmer colours when highlighted.
 */
#include "ConfirmPicture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ConfirmPicture {

QString word()
{
    return QStringLiteral("تاييد");
}

QPixmap draw(const QSize& size, bool highlighted)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF frame = QRectF(picture.rect()).adjusted(1, 1, -1, -1);
    // The frame is inset by one pixel on each side, so a 35-pixel-high pixmap gives a 33-pixel
    // frame with corner radius 11.
    const qreal radius = frame.height() / 3.0;
    QLinearGradient fill(frame.topLeft(), frame.bottomLeft());
    if (highlighted) {
        fill.setColorAt(0, QColor(255, 248, 196));
        fill.setColorAt(1, QColor(255, 196, 64));
    } else {
        fill.setColorAt(0, QColor(250, 250, 250));
        fill.setColorAt(1, QColor(200, 214, 214));
    }
    painter.setPen(QPen(highlighted ? QColor(176, 96, 0) : QColor(0, 96, 96), 1.5));
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, radius, radius);

    // The check mark sits on the right, where a right-to-left reader starts.
    const qreal h = frame.height();
    // The mark is a square 0.64 frame heights wide: for h = 33 it is about 21 pixels, and its
    // right edge lies about 10 pixels inside the frame.
    const QRectF mark(frame.right() - h * 0.95, frame.top() + h * 0.18, h * 0.64, h * 0.64);
    QPainterPath tick;
    tick.moveTo(mark.left(), mark.top() + mark.height() * 0.55);
    tick.lineTo(mark.left() + mark.width() * 0.38, mark.bottom());
    tick.lineTo(mark.right(), mark.top());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(highlighted ? QColor(0, 140, 40) : QColor(0, 110, 60), h * 0.14,
                        Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);

    QFont font(QStringLiteral("B Nazanin"));
    font.setBold(true);
    // Very small buttons still get a legible 8-pixel font.
    font.setPixelSize(qMax(8, int(h * 0.5)));
    painter.setFont(font);
    painter.setPen(highlighted ? QColor(90, 40, 0) : QColor(0, 70, 70));
    // The text spans from 0.3h inside the left edge to 0.1h before the mark, since its width is
    // mark.left − left − 0.4h.
    const QRectF textArea(frame.left() + h * 0.3, frame.top(), mark.left() - frame.left() - h * 0.4,
                          frame.height());
    painter.setLayoutDirection(Qt::RightToLeft);
    painter.drawText(textArea, Qt::AlignCenter, word());
    return picture;
}

} // namespace ConfirmPicture
