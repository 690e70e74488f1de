/*
 * Makes a right-to-left caption lay out left to right, keeping its on-screen alignment side.
 */
#include "ColonCaption.h"

#include <QLabel>
#include <QStyle>

void keepColonBesideBox(QLabel* caption)
{
    const Qt::Alignment visual =
        QStyle::visualAlignment(caption->layoutDirection(), caption->alignment());
    caption->setLayoutDirection(Qt::LeftToRight);
    caption->setAlignment(visual | Qt::AlignAbsolute);
}
