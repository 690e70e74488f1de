#pragma once

#include <QLabel>

class QCursor;

// A picture that works as a button. It comes in a pair: the normal picture, and its
// highlighted twin in the same place, shown while the mouse is on the button. Either picture
// takes the click, so a click that comes as the two swap still counts.
class PictureButton : public QLabel
{
    Q_OBJECT
public:
    PictureButton(QWidget* parent, const char* name, const QPixmap& picture, const QRect& geometry,
                  const QString& accessibleName, const QCursor& pointer);

    // The two looks of one button, one over the other: the normal one shows at first, the
    // highlighted one while the mouse is on either.
    struct Pair
    {
        Pair(QWidget* parent, const char* normalName, const char* highlightedName,
             const QPixmap& normalPicture, const QPixmap& highlightedPicture,
             const QRect& geometry, const QString& accessibleName, const QCursor& pointer);
        void highlight(bool on) const;
        // Calls the function on a click on either picture.
        template<typename Function>
        void onClick(QObject* context, Function function) const
        {
            connectBoth(&PictureButton::clicked, context, function);
        }
        // Calls the function when the mouse comes onto or moves over either picture.
        template<typename Function>
        void onHover(QObject* context, Function function) const
        {
            connectBoth(&PictureButton::hovered, context, function);
        }
        template<typename Function>
        void connectBoth(void (PictureButton::*signal)(), QObject* context, Function function) const
        {
            for (PictureButton* picture : {normal, highlighted})
                QObject::connect(picture, signal, context, function);
        }

        PictureButton* normal;
        PictureButton* highlighted;
    };

signals:
    // The mouse came onto the picture or moved over it.
    void hovered();
    // The left button was released over the picture.
    void clicked();

protected:
    // The picture keeps the mouse's moves and presses: passed on to the window's background,
    // a move would bring the normal picture back under the mouse and the two would flicker.
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
