/*
 * Measures contrast from rendered pixels. `ratio` compares two colours by relative luminance,
 * which it gets through a per-channel sRGB curve. `text` finds each row's background in the
 * picture's side strips, collects the pixels that stand apart from it, and takes a strong one as
 * the text colour, chosen by rank so that a few others must be at least as strong. `mark` compares
 * two pictures of the same place and pits the commonest new colour against the commonest colour it
 * covers. Both readers share `mostFrequent`, so their tie-breaking is the same.
 */
#include "Contrast.h"

#include <QHash>
#include <QtMath>

#include <algorithm>

namespace Contrast {

namespace {

// Turns one 0–255 channel into linear light: a straight line below the knee, a 2.4 power above it;
// 0 gives 0 and 255 gives 1.
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color)
{
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green())
           + 0.0722 * channel(color.blue());
}

// Ties go to the smaller colour value, so the result does not depend on the hash's iteration
// order. An empty hash gives 0, which is black.
QRgb mostFrequent(const QHash<QRgb, int>& counts)
{
    QRgb best = 0;
    int bestCount = -1;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() > bestCount || (it.value() == bestCount && it.key() < best)) {
            best = it.key();
            bestCount = it.value();
        }
    return best;
}

} // namespace

double ratio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 offset keeps black finite: white on black gives (1 + 0.05) / (0 + 0.05) = 21, and
    // equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Measure text(const QImage& picture)
{
    Measure result;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // Borders and rounded corners stay outside the part that is read.
    const int insetX = std::min(6, image.width() / 4);
    const int insetY = std::min(4, image.height() / 4);
    const QImage inner = image.copy(image.rect().adjusted(insetX, insetY, -insetX, -insetY));
    const int width = inner.width();
    // Six columns at each end give the background sample; an inner width under 24 samples the
    // whole row.
    const int edge = width >= 24 ? 6 : width;

    QVector<QRgb> rowBackground(inner.height());
    for (int y = 0; y < inner.height(); ++y) {
        QHash<QRgb, int> counts;
        for (int x = 0; x < width; ++x)
            if (x < edge || x >= width - edge)
                ++counts[inner.pixel(x, y)];
        rowBackground[y] = mostFrequent(counts);
    }

    // Pixels that stand apart from their row: strokes and their smoothed edges.
    struct Stroke
    {
        double ratio;
        QRgb pixel;
        QRgb background;
    };
    QVector<Stroke> strokes;
    for (int y = 0; y < inner.height(); ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = inner.pixel(x, y);
            const double r = ratio(QColor(pixel), QColor(rowBackground[y]));
            // Below 1.25 a pixel counts as background, not as ink.
            if (r >= 1.25)
                strokes.append({r, pixel, rowBackground[y]});
        }
    // Fewer than three pixels standing apart leaves `found` false.
    if (strokes.size() < 3)
        return result;

    // Thin letters are mostly smoothed edges, so the text's colour is where its strokes are
    // strongest; a few of them (one in fifty, at least three) must reach it, so that a stray
    // pixel does not count as text.
    std::sort(strokes.begin(), strokes.end(),
              [](const Stroke& a, const Stroke& b) { return a.ratio > b.ratio; });
    // Index max(2, n/50): 500 strokes take the eleventh strongest (index 10), and anything from 3
    // to 149 strokes takes the third.
    const Stroke& text = strokes.at(std::max<int>(2, int(strokes.size()) / 50));
    result.found = true;
    result.foreground = QColor(text.pixel);
    result.background = QColor(text.background);
    result.ratio = text.ratio;
    return result;
}

Measure mark(const QImage& before, const QImage& after)
{
    Measure result;
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    // Pictures of different sizes cannot be compared pixel by pixel, so `found` stays false.
    if (a.size() != b.size())
        return result;
    QHash<QRgb, int> covered;
    QHash<QRgb, int> marked;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++covered[a.pixel(x, y)];
                ++marked[b.pixel(x, y)];
            }
    if (marked.isEmpty())
        return result;
    result.found = true;
    result.foreground = QColor(mostFrequent(marked));
    result.background = QColor(mostFrequent(covered));
    result.ratio = ratio(result.foreground, result.background);
    return result;
}

} // namespace Contrast
