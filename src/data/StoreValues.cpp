/*
 * Gives the store's value types their out-of-line members and builds the CSV header from the
 * stored field names.
 */
#include "Store.h"

#include "Database.h"
#include "StoredNames.h"

QList<int> Answers::missingItems() const
{
    QList<int> missing;
    for (int item = 1; item <= Questionnaire::itemCount; ++item)
        if (!isAnswered(item))
            missing << item;
    return missing;
}

bool Scores::isScored() const
{
    // One non-empty sum is enough to count as scored.
    for (const QString& sum : sums)
        if (!sum.isEmpty())
            return true;
    return false;
}

QString StoreError::report(const QString& notDone) const
{
    // An explained reason stands alone under the headline. Otherwise Database::failureReport picks
    // its explanation from the result code.
    if (explained)
        return notDone + QLatin1Char('\n') + reason;
    return Database::failureReport(notDone, code, reason);
}

QStringList exportHeader()
{
    // The particulars in the order the export has always written them: the group before the
    // date and time.
    QStringList particulars = StoredNames::subjectFields;
    // Group moves to the index Date held, shifting Date and the fields after it one place on.
    particulars.move(particulars.indexOf(QStringLiteral("Group")),
                     particulars.indexOf(QStringLiteral("Date")));
    return particulars + StoredNames::scoreFields() + StoredNames::answerFields();
}
