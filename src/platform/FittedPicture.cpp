#include "FittedPicture.h"

#include "PictureFit.h"

#include <QPainter>

FittedPicture::FittedPicture(QWidget* parent) : QLabel(parent) {}

void FittedPicture::paintEvent(QPaintEvent* event)
{
    const QPixmap picture = pixmap();
    if (picture.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The frame, if any, as the label draws it; the picture goes inside it.
    drawFrame(&painter);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QSizeF size = picture.deviceIndependentSize();
    painter.drawPixmap(fittedRect(size, contentsRect()), picture, QRectF(picture.rect()));
}
