#pragma once

#include "Questionnaire.h"

#include <QString>

// The answer steps of the test window, from strong agreement (option 1) to strong
// disagreement (the last option), and the values they store. Ordinary items store the
// highest step down to 1; the items keyed in reverse store 1 up to the highest step.
namespace Keying {

constexpr int optionCount = Questionnaire::stepCount;
constexpr int itemCount = Questionnaire::itemCount;

// The item a counter text names: its leading whole number (0 when it has none). " 07" -> 7.
int counterValue(const QString& counterText);
// True for the items keyed in reverse.
inline bool isReversed(int item)
{
    return Questionnaire::isReversed(item);
}
// The value option 1..optionCount stores on an item.
int keyedValue(int option, int item);

// StoreChoice: the text written into the answer of the current item when an option is chosen.
QString StoreChoice(int option, const QString& counterText);

// ShowChoice: which option shows the stored answer of the current item. 1..optionCount
// selects that option; clearAll for an empty answer; leaveAsIs when no option has the stored value.
constexpr int clearAll = 0;
constexpr int leaveAsIs = -1;
int ShowChoice(const QString& answerText, const QString& counterText);

// What a change of the counter text leads to.
enum class CounterStep {
    Restart,   // empty: clear the question and start again at item 1
    BelowStart,// below 0: notice, then item 1
    Rest,      // 0: nothing changes on screen
    PastEnd,   // above itemCount: commit, notice, then the last item
    Item,      // 1..itemCount: show that item
};
CounterStep classifyCounter(const QString& counterText);

} // namespace Keying
