#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>

// The steps of the About window's animations, kept free of widgets.
namespace AboutSequences {

constexpr int labelCount = 4;
constexpr int recycleLimitTwips = 1000; // a line at or above this top leaves the window
constexpr int stepTwips = 15;
constexpr int linesPerCycle = 9;        // slots 0 to 8; slot 8 is the blank line

struct Recycled
{
    int label = -1; // which line went back to the bottom, or -1
    int slot = -1;  // the slot it shows now
};

// One scrolling step: the first line whose top has reached the limit moves to the bottom
// (recycleTop) and takes the next slot; then every line moves up one step.
Recycled scroll(std::array<int, labelCount>& tops, int& lineCounter, int recycleTop);

// The standard 16-colour palette (black, blue, green, cyan, red, ...).
QColor paletteColour(int index);
// One colour step: wraps the index past 15, returns the colour it points to and moves on two.
QColor nextCycleColour(int& colourIndex);

// One step of the credit line: removes (or replaces) the first occurrence of the find text;
// when there is none, switches to turning "." into blanks. Returns true when the text changed.
bool tightenCredit(QString& text, QString& find, QString& replace);

// Words with their letters spread out by runs of blanks and "." between the words:
// {"By", "Us"} with 2 blanks gives "B  y  .U  s".
QString spreadOut(const QStringList& words, int blanks);

} // namespace AboutSequences
