#pragma once

#include <QLabel>

// A picture box that shows its picture as large as fits, proportions kept and centred
// (a label with scaled contents would stretch it to the box's shape). pixmap() is the
// picture as it was set, unscaled.
class FittedPicture : public QLabel
{
public:
    explicit FittedPicture(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
