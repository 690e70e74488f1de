/*
 * Converts between item numbers and the text that keys them, accepting only the exact spelling.
 */
#include "QuestionNumber.h"

#include "Questionnaire.h"

namespace QuestionNumber {

int fromText(const QString& text)
{
    bool isNumber = false;
    const int item = text.toInt(&isNumber);
    // Converting back and comparing rejects "05", " 5" and "+5", which toInt alone accepts.
    if (!isNumber || item < 1 || item > Questionnaire::itemCount || text != QuestionNumber::text(item))
        return 0;
    return item;
}

QString text(int item)
{
    return QString::number(item);
}

} // namespace QuestionNumber
