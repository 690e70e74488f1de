#pragma once

#include <QColor>
#include <QImage>

// Contrast as the eye gets it, read from the pixels of a rendered widget.
namespace Contrast {

// The contrast ratio of two colours by their relative luminance: 1 (same) to 21 (black on
// white).
double ratio(const QColor& a, const QColor& b);

struct Measure
{
    bool found = false; // false: nothing stands apart from the background
    QColor foreground;
    QColor background;
    double ratio = 1.0;
};

// The text in the picture of one control. The background of each row is read at the
// picture's left and right ends (inside a border); the text is where the pixels stand apart
// from their row most strongly, reached by at least one pixel in fifty of those that stand
// apart at all (and three at least).
Measure text(const QImage& picture);

// A mark that appears between two pictures of the same place (an option before and after
// it is chosen): the mark's colour against what it covers.
Measure mark(const QImage& before, const QImage& after);

} // namespace Contrast
