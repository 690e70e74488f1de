/*
 * Computes subscale sums and missing-item lists from answer texts. The overloads for stored
 * Answers first turn them into the same list of texts, so both paths share one summing routine and
 * one listing routine.
 */
#include "Scoring.h"

#include "LeadingNumber.h"
#include "ScoringTexts.h"

namespace Scoring {

namespace {

// The stored values as the answer texts they were: empty for an unanswered item.
QStringList texts(const Answers& answers)
{
    QStringList out;
    // Items are numbered from 1, so item n lands at index n - 1.
    for (int item = 1; item <= Questionnaire::itemCount; ++item)
        out << (answers.isAnswered(item) ? QString::number(answers.at(item)) : QString());
    return out;
}

} // namespace

double answerValue(const QString& text)
{
    return leadingNumber(text);
}

QString missingItemsList(const QStringList& answers)
{
    QString list;
    // Items beyond the list count as missing; with items 3 and 7 empty the result is " 3   7  ".
    for (int item = 1; item <= Questionnaire::itemCount; ++item)
        if (item > answers.size() || answers.at(item - 1).isEmpty())
            list += QLatin1Char(' ') + QString::number(item) + QStringLiteral("  ");
    return list;
}

QString missingItemsMessage(const QString& list)
{
    return ScoringTexts::missingItems() + QStringLiteral("\r\n\r\n") + list;
}

QStringList scores(const QStringList& answers)
{
    QStringList out;
    for (const Subscale& subscale : subscales()) {
        double sum = 0;
        for (int item : subscale.items)
            sum += item <= answers.size() ? answerValue(answers.at(item - 1)) : 0;
        // Up to 15 significant digits, so 12 prints as "12" and 12.5 as "12.5".
        out << QString::number(sum, 'g', 15);
    }
    return out;
}

QString missingItemsList(const Answers& answers)
{
    return missingItemsList(texts(answers));
}

Scores scores(const Answers& answers)
{
    const QStringList sums = scores(texts(answers));
    Scores out;
    // Copies only as many sums as both lists hold.
    for (int i = 0; i < int(out.sums.size()) && i < sums.size(); ++i)
        out.sums[i] = sums.at(i);
    return out;
}

} // namespace Scoring
