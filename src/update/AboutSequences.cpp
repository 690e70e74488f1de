/*
 * Holds the widget-free steps the About window's timers drive: recycling scrolled lines, walking
 * the colour palette, tightening the credit line, and building its spread-out text.
 */
#include "AboutSequences.h"

namespace AboutSequences {

Recycled scroll(std::array<int, labelCount>& tops, int& lineCounter, int recycleTop)
{
    Recycled recycled;
    for (int i = 0; i < labelCount; ++i) {
        // The break recycles at most one line per call, the lowest-indexed one past the limit.
        if (tops[i] <= recycleLimitTwips) {
            tops[i] = recycleTop;
            ++lineCounter;
            recycled.label = i;
            recycled.slot = lineCounter - 1;
            break;
        }
    }
    // Reset after the increment, so slots are handed out as 4, 5, 6, 7, 8 (the blank) and then 0
    // again.
    if (lineCounter == linesPerCycle)
        lineCounter = 0;
    for (int& top : tops)
        top -= stepTwips;
    return recycled;
}

QColor paletteColour(int index)
{
    static const QColor colours[16] = {
        {0, 0, 0},       {0, 0, 128},     {0, 128, 0},     {0, 128, 128},
        {128, 0, 0},     {128, 0, 128},   {128, 128, 0},   {192, 192, 192},
        {128, 128, 128}, {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
        {255, 0, 0},     {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
    };
    return colours[qBound(0, index, 15)];
}

QColor nextCycleColour(int& colourIndex)
{
    if (colourIndex > 15)
        colourIndex = 0;
    const QColor colour = paletteColour(colourIndex);
    // Stepping by two from 0 visits only the even indices, 0 to 14, before 16 wraps to 0.
    colourIndex += 2;
    return colour;
}

bool tightenCredit(QString& text, QString& find, QString& replace)
{
    // Nothing is done once replace equals find, since such a step would change nothing yet report
    // a change.
    if (find.isEmpty() || replace == find)
        return false;
    const int at = text.indexOf(find, 0, Qt::CaseSensitive);
    if (at < 0) {
        find = QStringLiteral(".");
        replace = QStringLiteral(" ");
        return false;
    }
    text.replace(at, find.size(), replace);
    return true;
}

QString spreadOut(const QStringList& words, int blanks)
{
    const QString run(blanks, QLatin1Char(' '));
    QStringList spread;
    for (const QString& word : words) {
        QStringList letters;
        for (const QChar letter : word)
            letters.append(letter);
        spread.append(letters.join(run));
    }
    return spread.join(run + QLatin1Char('.'));
}

} // namespace AboutSequences
