#pragma once

#include <QRectF>
#include <QSizeF>

// Where a picture of the given size is drawn in a box: as large as fits, its proportions
// kept, centred. A round logo stays round whatever the box's shape. An empty picture or box
// gives an empty rect.
QRectF fittedRect(const QSizeF& picture, const QRectF& box);
