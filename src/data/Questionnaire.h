#pragma once

#include <QList>
#include <QString>

// The questionnaire, defined once: its items, the answer steps, the items keyed in reverse and
// the six subscales with the items each sums. The test window, scoring, the reports, the
// profile chart, the CSV header and the store's tables all take their shape from here.
namespace Questionnaire {

constexpr int itemCount = 31;
constexpr int stepCount = 7;
constexpr int subscaleCount = 6;

// True for the items keyed in reverse (their first option stores 1, not 7).
bool isReversed(int item);

struct Subscale
{
    QString field;   // the score's field in the stored subject
    QString caption; // caption in the scoring window and on the reports
    QList<int> items;
};

// The six subscales in their printing order; every item 1..itemCount belongs to exactly one.
const QList<Subscale>& subscales();

// The lowest and highest sum a subscale can reach.
int lowestSum(const Subscale& subscale);
int highestSum(const Subscale& subscale);

} // namespace Questionnaire
