#pragma once

#include <QLabel>

// A one-line label too small for its text: it shows the start of the text and "…" instead of
// letters cut in half at its edge. text() keeps the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};
