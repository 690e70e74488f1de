#pragma once

#include "Questionnaire.h"
#include "StoreValues.h"

#include <QList>
#include <QString>
#include <QStringList>

// The six subscale sums of the keyed answers.
namespace Scoring {

using Subscale = Questionnaire::Subscale;

// The subscales in their printing order, as the questionnaire defines them.
inline const QList<Subscale>& subscales()
{
    return Questionnaire::subscales();
}

// The numeric value of a stored answer: its leading number, 0 for empty text.
double answerValue(const QString& text);

// answers[n - 1] is the stored text of item n. The missing items as listed in the warning:
// for each empty item, one blank, its number and two blanks.
QString missingItemsList(const QStringList& answers);
// The warning's full text for a non-empty list of missing items.
QString missingItemsMessage(const QString& list);

// The six sums, as decimal text, in the order of subscales().
QStringList scores(const QStringList& answers);

// The same for stored answers: the warning's list of their unanswered items, and their sums.
QString missingItemsList(const Answers& answers);
Scores scores(const Answers& answers);

} // namespace Scoring
