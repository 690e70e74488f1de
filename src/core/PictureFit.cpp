/*
 * Scales by the smaller of the two box-to-picture ratios, so a 200×100 picture in a 100×100 box
 * becomes 100×50.
 */
#include "PictureFit.h"

#include <QtGlobal>

QRectF fittedRect(const QSizeF& picture, const QRectF& box)
{
    if (picture.isEmpty() || box.isEmpty())
        return QRectF();
    const double scale = qMin(box.width() / picture.width(), box.height() / picture.height());
    QRectF fitted(QPointF(0, 0), picture * scale);
    fitted.moveCenter(box.center());
    return fitted;
}
