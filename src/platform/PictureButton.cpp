/*
 * Labels that show a picture and emit hovered when the mouse enters or moves, and clicked on a
 * left release inside them. Pair stacks two such labels at one geometry and shows either one by
 * switching their visibility.
 */
#include "PictureButton.h"

#include <QCursor>
#include <QMouseEvent>

PictureButton::PictureButton(QWidget* parent, const char* name, const QPixmap& picture,
                             const QRect& geometry, const QString& accessibleName,
                             const QCursor& pointer)
    : QLabel(parent)
{
    setObjectName(QLatin1String(name));
    setAccessibleName(accessibleName);
    setPixmap(picture);
    setCursor(pointer);
    setMouseTracking(true);
    setGeometry(geometry);
}

void PictureButton::enterEvent(QEnterEvent* event)
{
    emit hovered();
    QLabel::enterEvent(event);
}

void PictureButton::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    emit hovered();
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    // Presses are taken and otherwise ignored; only the release decides a click.
    event->accept();
}

void PictureButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A release after the mouse was dragged off the picture emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

PictureButton::Pair::Pair(QWidget* parent, const char* normalName, const char* highlightedName,
                          const QPixmap& normalPicture, const QPixmap& highlightedPicture,
                          const QRect& geometry, const QString& accessibleName,
                          const QCursor& pointer)
    : normal(new PictureButton(parent, normalName, normalPicture, geometry, accessibleName, pointer))
    , highlighted(new PictureButton(parent, highlightedName, highlightedPicture, geometry,
                                    accessibleName, pointer))
{
    // Starts with the normal picture shown and the highlighted one hidden.
    highlight(false);
    // The lambda keeps a copy of the two pointers, so it stays valid after this Pair object is
    // gone.
    const Pair looks = *this;
    // Hovering over the normal picture shows the highlighted one in its place.
    onHover(normal, [looks] { looks.highlight(true); });
}

void PictureButton::Pair::highlight(bool on) const
{
    // Exactly one of the two pictures is visible after each call.
    normal->setVisible(!on);
    highlighted->setVisible(on);
}
