#include "AnswerKeys.h"

#include "Keying.h"

#include <QtGlobal>

namespace AnswerKeys {

int optionForText(const QString& typed)
{
    if (typed.size() != 1)
        return 0;
    // digitValue() reads every script's decimal digits, Persian and Arabic-Indic among them.
    const int digit = typed.front().digitValue();
    return digit >= 1 && digit <= Keying::optionCount ? digit : 0;
}

int stepFrom(int chosen, int direction)
{
    if (chosen < 1 || chosen > Keying::optionCount)
        return direction > 0 ? 1 : Keying::optionCount;
    return qBound(1, chosen + direction, Keying::optionCount);
}

} // namespace AnswerKeys
