#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The six subscale sums of the 31 keyed answers.
namespace Scoring {

struct Subscale
{
    QString field;   // score field of IDE
    QString caption; // caption in the window and on the reports
    QList<int> items;
};

// The six subscales in their printing order; every item 1..31 belongs to exactly one.
const QList<Subscale>& subscales();

// The numeric value of a stored answer: its leading number, 0 for empty text.
double answerValue(const QString& text);

// answers[n - 1] is the stored text of item n. The missing items as listed in the warning:
// for each empty item, one blank, its number and two blanks.
QString missingItemsList(const QStringList& answers);
// The warning's full text for a non-empty list of missing items.
QString missingItemsMessage(const QString& list);

// The six sums, as decimal text, in the order of subscales().
QStringList scores(const QStringList& answers);

} // namespace Scoring
