/*
 * Paints the text itself, cut at the contents width with a trailing ellipsis; text() is left
 * unchanged.
 */
#include "ElidedLabel.h"

#include <QPainter>
#include <QStyle>

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    // simplified() turns line breaks into spaces, so the text is measured and drawn as one line.
    const QString shown =
        fontMetrics().elidedText(text().simplified(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown, foregroundRole());
}
