/*
 * Maps a typed character to an answer step and moves the step for Up and Down, both bounded by
 * Questionnaire::stepCount, with 0 meaning no step.
 */
#include "AnswerKeys.h"

#include "AsciiDigits.h"
#include "Questionnaire.h"

#include <QtGlobal>

namespace AnswerKeys {

int optionForText(const QString& typed)
{
    if (typed.size() != 1)
        return 0;
    const QChar ch = asciiDigit(typed.front());
    // asciiDigit folds other scripts first; a non-digit becomes 0, which the range check rejects.
    const int digit = ch >= u'0' && ch <= u'9' ? ch.unicode() - u'0' : 0;
    return digit >= 1 && digit <= Questionnaire::stepCount ? digit : 0;
}

int stepFrom(int chosen, int direction)
{
    if (chosen < 1 || chosen > Questionnaire::stepCount)
        return direction > 0 ? 1 : Questionnaire::stepCount;
    return qBound(1, chosen + direction, Questionnaire::stepCount);
}

} // namespace AnswerKeys
