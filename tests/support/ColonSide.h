#pragma once

#include <QGlyphRun>
#include <QLabel>
#include <QTextLayout>

// True when a caption such as " :کد", laid out as its label shows it (the label's own font
// and direction), has its colon left of every letter: next to the box at its left, as the
// printed sheet reads.
inline bool colonStandsLeft(const QLabel* label)
{
    const QString text = label->text();
    const int colon = int(text.indexOf(QLatin1Char(':')));
    if (colon < 0)
        return false;
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setTextDirection(label->layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    auto inkOf = [&line](int from, int length) {
        QRectF ink;
        for (const QGlyphRun& run : line.glyphRuns(from, length))
            ink |= run.boundingRect();
        return ink;
    };
    const QRectF colonInk = inkOf(colon, 1);
    const QRectF wordInk = inkOf(colon + 1, int(text.size()) - colon - 1);
    return !colonInk.isEmpty() && !wordInk.isEmpty() && colonInk.right() <= wordInk.left() + 0.5;
}
