// The printed result tables' rows on the shared database: particulars and scores, a page at a
// time by the subjects' position, as the directory pages.
#include "PostgresSchema.h"
#include "PostgresStore.h"
#include "StoredNames.h"

using PostgresSchema::quoted;
using PostgresSchema::quotedList;

StoreError PostgresStore::reportPage(const SubjectFilter& filter, qint64 after, int limit,
                                     const std::function<void(const Subject&, const Scores&)>& row,
                                     qint64* last)
{
    using namespace StoredNames;
    // *last starts at after, so a page with no rows leaves the caller's position unchanged and
    // paging can stop.
    if (last)
        *last = after;
    if (limit <= 0)
        return StoreError::none();
    const QString position = quoted(PostgresSchema::position);
    QString statement = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 > $1")
                            .arg(position, quotedList(subjectFields + scoreFields()),
                                 quoted(subjects));
    // The parameters go by position: $1 is the position to start after, $2 the limit, and $3 the
    // filter value, present only when a filter applies.
    QList<Param> params{Param::text(QString::number(after)), Param::text(QString::number(limit))};
    if (!filter.all) {
        // Both sides are lowered, so the match ignores letter case.
        statement += QStringLiteral(" AND lower(%1) = lower($3)").arg(quoted(fieldOf(filter.field)));
        params << Param::text(filter.value);
    }
    statement += QStringLiteral(" ORDER BY %1 LIMIT $2").arg(position);
    Result result;
    if (const StoreError error = run(statement.toUtf8(), params, &result); error.failed())
        return error;
    for (int r = 0; r < result.rows(); ++r) {
        Subject subject;
        for (int i = 0; i < subjectFieldCount; ++i)
            subject.*subjectMembers[i] = result.text(r, 1 + i);
        Scores scores;
        for (int i = 0; i < int(scores.sums.size()); ++i)
            scores.sums[i] = result.text(r, 1 + subjectFieldCount + i);
        row(subject, scores);
    }
    if (last && result.rows() > 0)
        *last = result.text(result.rows() - 1, 0).toLongLong();
    return StoreError::none();
}
