#include "PostgresSchema.h"
#include "PostgresStore.h"
#include "StoredNames.h"

using PostgresSchema::codeMatches;
using PostgresSchema::quoted;
using PostgresSchema::quotedList;

namespace {

QByteArray sql(const QString& statement)
{
    return statement.toUtf8();
}

StoreError notFound()
{
    return StoreError::of(StoreError::Kind::NotFound);
}

} // namespace

Stored<QString> PostgresStore::proposeNextCode()
{
    using namespace StoredNames;
    // The last registered code's leading number plus one, raised while a subject has the
    // candidate: one indexed look-up per candidate, in one statement. Numbers of any length.
    static const QByteArray statement = sql(
        QStringLiteral("WITH RECURSIVE candidate (number) AS ("
                       " (SELECT coalesce(substring(%2 from '^ *([0-9]+)'), '0')::numeric + 1"
                       " FROM %1 ORDER BY %3 DESC LIMIT 1)"
                       " UNION ALL SELECT number + 1 FROM candidate"
                       " WHERE EXISTS (SELECT 1 FROM %1 WHERE lower(%2) = number::text))"
                       " SELECT max(number)::text FROM candidate")
            .arg(quoted(subjects), quoted(code), quoted(PostgresSchema::position)));
    Stored<QString> proposal;
    Result result;
    proposal.error = run(statement, {}, &result);
    if (!proposal.failed() && result.rows() == 1 && !result.isNull(0, 0))
        proposal.value = result.text(0, 0);
    return proposal;
}

Stored<bool> PostgresStore::hasSubjects()
{
    static const QByteArray statement =
        sql(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(quoted(StoredNames::subjects)));
    Stored<bool> any;
    Result result;
    any.error = run(statement, {}, &result);
    if (!any.failed())
        any.value = result.text(0, 0) == QLatin1String("t");
    return any;
}

StoreError PostgresStore::registerSubject(const Subject& subject)
{
    using namespace StoredNames;
    // Both rows in one statement, so both land or neither; the unique indexes refuse a code in
    // use by either.
    QStringList placeholders;
    for (int i = 1; i <= subjectFields.size(); ++i)
        placeholders << QStringLiteral("$%1").arg(i);
    static const QByteArray statement = sql(
        QStringLiteral("WITH registered AS (INSERT INTO %1 (%2) VALUES (%3) RETURNING %4) "
                       "INSERT INTO %5 (%4) SELECT %4 FROM registered")
            .arg(quoted(subjects), quotedList(subjectFields), placeholders.join(QStringLiteral(", ")),
                 quoted(code), quoted(StoredNames::answers)));
    QList<Param> params;
    for (const QString& value : {subject.code, subject.firstName, subject.lastName, subject.age,
                                 subject.sex, subject.maritalStatus, subject.education,
                                 subject.date, subject.time, subject.group})
        params << Param::text(value);
    return run(statement, params);
}

Stored<Subject> PostgresStore::subject(const QString& code)
{
    using namespace StoredNames;
    static const QByteArray statement =
        sql(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                .arg(quotedList(subjectFields), quoted(subjects), codeMatches(subjects)));
    Stored<Subject> found;
    Result result;
    found.error = run(statement, {Param::text(code)}, &result);
    if (found.failed())
        return found;
    if (result.rows() == 0) {
        found.error = notFound();
        return found;
    }
    Subject& s = found.value;
    QString* fields[] = {&s.code, &s.firstName, &s.lastName, &s.age, &s.sex,
                         &s.maritalStatus, &s.education, &s.date, &s.time, &s.group};
    for (int column = 0; column < int(std::size(fields)); ++column)
        *fields[column] = result.text(0, column);
    return found;
}

StoreError PostgresStore::deleteSubject(const QString& code)
{
    using namespace StoredNames;
    // One statement: the answers and the subject go together.
    static const QByteArray statement =
        sql(QStringLiteral("WITH answers AS (DELETE FROM %1 WHERE %2) DELETE FROM %3 WHERE %4")
                .arg(quoted(StoredNames::answers), codeMatches(StoredNames::answers), quoted(subjects), codeMatches(subjects)));
    Result result;
    if (const StoreError error = run(statement, {Param::text(code)}, &result); error.failed())
        return error;
    return result.affected() == 0 ? notFound() : StoreError::none();
}

Stored<Answers> PostgresStore::answers(const QString& code)
{
    using namespace StoredNames;
    static const QByteArray statement =
        sql(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                .arg(quotedList(answerFields()), quoted(StoredNames::answers), codeMatches(StoredNames::answers)));
    Stored<Answers> found;
    Result result;
    found.error = run(statement, {Param::text(code)}, &result);
    if (found.failed())
        return found;
    if (result.rows() == 0) {
        found.error = notFound();
        return found;
    }
    for (int item = 1; item <= Questionnaire::itemCount; ++item)
        found.value.set(item, result.text(0, item - 1).trimmed().toInt());
    return found;
}

StoreError PostgresStore::saveAnswer(const QString& code, int item, int value)
{
    using namespace StoredNames;
    if (item < 1 || item > Questionnaire::itemCount)
        return StoreError::of(StoreError::Kind::Other);
    const QByteArray statement =
        sql(QStringLiteral("UPDATE %1 SET %2 = $2 WHERE %3")
                .arg(quoted(StoredNames::answers), quoted(QString::number(item)), codeMatches(StoredNames::answers)));
    Result result;
    const Param stored = value == 0 ? Param::none() : Param::text(QString::number(value));
    if (const StoreError error = run(statement, {Param::text(code), stored}, &result);
        error.failed())
        return error;
    return result.affected() == 0 ? notFound() : StoreError::none();
}

Stored<Scores> PostgresStore::scores(const QString& code)
{
    using namespace StoredNames;
    static const QByteArray statement =
        sql(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                .arg(quotedList(scoreFields()), quoted(subjects), codeMatches(subjects)));
    Stored<Scores> found;
    Result result;
    found.error = run(statement, {Param::text(code)}, &result);
    if (found.failed())
        return found;
    if (result.rows() == 0) {
        found.error = notFound();
        return found;
    }
    for (int column = 0; column < Questionnaire::subscaleCount; ++column)
        found.value.sums.at(size_t(column)) = result.text(0, column);
    return found;
}

StoreError PostgresStore::storeScores(const QString& code, const Scores& scores)
{
    using namespace StoredNames;
    QStringList assignments;
    const QStringList fields = scoreFields();
    for (int i = 0; i < fields.size(); ++i)
        assignments << QStringLiteral("%1 = $%2").arg(quoted(fields.at(i))).arg(i + 2);
    static const QByteArray statement =
        sql(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(quoted(subjects), assignments.join(QStringLiteral(", ")),
                     codeMatches(subjects)));
    QList<Param> params{Param::text(code)};
    for (const QString& sum : scores.sums)
        params << Param::text(sum);
    Result result;
    if (const StoreError error = run(statement, params, &result); error.failed())
        return error;
    return result.affected() == 0 ? notFound() : StoreError::none();
}
