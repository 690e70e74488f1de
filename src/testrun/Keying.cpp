/*
 * Converts between chosen options, stored item values and counter texts, and sorts a counter text
 * into the step the test window takes.
 */
#include "Keying.h"

#include "LeadingNumber.h"

#include <cmath>

namespace Keying {

int counterValue(const QString& counterText)
{
    const double value = leadingNumber(counterText);
    // Clamped before truncation so the cast to int cannot overflow; truncation goes toward zero,
    // so 2.9 gives 2.
    if (value > 1e6)
        return 1000000;
    if (value < -1e6)
        return -1000000;
    return static_cast<int>(std::trunc(value));
}

int keyedValue(int option, int item)
{
    // With seven steps, option 2 stores 6 on an ordinary item and 2 on a reversed one.
    return isReversed(item) ? option : optionCount + 1 - option;
}

QString StoreChoice(int option, const QString& counterText)
{
    return QString::number(keyedValue(option, counterValue(counterText)));
}

int ShowChoice(const QString& answerText, const QString& counterText)
{
    if (answerText.isEmpty())
        return clearAll;
    const double stored = leadingNumber(answerText);
    const int item = counterValue(counterText);
    for (int option = 1; option <= optionCount; ++option)
        if (keyedValue(option, item) == stored)
            return option;
    return leaveAsIs;
}

CounterStep classifyCounter(const QString& counterText)
{
    if (counterText.isEmpty())
        return CounterStep::Restart;
    const double value = leadingNumber(counterText);
    // These checks use the raw number, not the truncated item: a value of -0.5 is BelowStart, 0.5
    // is Rest, and itemCount plus 0.5 is PastEnd.
    if (value < 0)
        return CounterStep::BelowStart;
    if (value > itemCount)
        return CounterStep::PastEnd;
    if (counterValue(counterText) == 0)
        return CounterStep::Rest;
    return CounterStep::Item;
}

} // namespace Keying
