#pragma once

#include <QString>

// The seven answer steps of the test window, from strong agreement (option 1) to strong
// disagreement (option 7), and the values they store. Ordinary items store 7 down to 1;
// items 16 and 24 are keyed the other way and store 1 up to 7.
namespace Keying {

constexpr int optionCount = 7;
constexpr int itemCount = 31;

// The item a counter text names: its leading whole number (0 when it has none). " 07" -> 7.
int counterValue(const QString& counterText);
// True for the items keyed in reverse (16 and 24).
bool isReversed(int item);
// The value option 1..7 stores on an item.
int keyedValue(int option, int item);

// StoreChoice: the text written into the answer of the current item when an option is chosen.
QString StoreChoice(int option, const QString& counterText);

// ShowChoice: which option shows the stored answer of the current item. 1..7 selects that
// option; clearAll for an empty answer; leaveAsIs when no option has the stored value.
constexpr int clearAll = 0;
constexpr int leaveAsIs = -1;
int ShowChoice(const QString& answerText, const QString& counterText);

// What a change of the counter text leads to.
enum class CounterStep {
    Restart,   // empty: clear the question and start again at item 1
    BelowStart,// below 0: notice, then item 1
    Rest,      // 0: nothing changes on screen
    PastEnd,   // above 31: commit, notice, then item 31
    Item,      // 1..31: show that item
};
CounterStep classifyCounter(const QString& counterText);

} // namespace Keying
