#pragma once

#include "ReportLayout.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// The score profile printed under the one-subject sheet: one horizontal bar per subscale,
// read right to left. Each bar's track spans the subscale's possible range (its lowest sum at
// its right end, its highest at its left end); the filled part runs from the right end to the raw
// score, which is marked and printed with its number. The percent at the left is the mark's
// place on the track: 0 % at the minimum, 100 % at the maximum. A title above the bars and a
// one-line note under them say what the chart shows; a frame in the sheet's own style holds
// them. All places are twips relative to the band the chart is drawn in.
namespace ScoreProfile {

struct Bar
{
    QString caption; // the subscale's caption, as the scoring window shows it
    int score = 0;
    int minimum = 0; // the subscale's lowest sum
    int maximum = 0; // and its highest
    int percent = 0; // (score - minimum) / (maximum - minimum) as a percent, rounded
    QRect captionRect;
    QRect track;     // the whole range
    QRect fill;      // from the track's right end (the minimum) to the score
    int scoreX = 0;  // where the score is marked
};

// The six stored scores in the subscales' order as whole numbers, or nothing when any of
// them is empty, not a whole number or outside its subscale's range: such a subject has no
// profile to draw.
std::optional<QList<int>> storedScores(const QStringList& texts);

// The six bars, stacked from `top` down, in the subscales' order.
QList<Bar> bars(const QList<int>& scores, int top);

// Height of the chart drawn by addTo().
int height();

// Draws the profile of six scores under the detail band's items: the band grows by the
// chart's height, nothing already in it moves.
void addTo(Report::Section& detail, const QList<int>& scores);

} // namespace ScoreProfile
