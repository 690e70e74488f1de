/*
 * Reads and writes one subject at a time on the PostgreSQL server: the particulars and subscale
 * sums in the subject's row of the subjects table, and the item answers in a row of their own in
 * the answers table. Each statement is built once into a function-local static from the
 * StoredNames fields. It is run through run, readRow or change, with the code as the first
 * parameter, $1, which codeMatches compares against. Registering and deleting touch both tables in
 * one statement, so these operations never leave a subject without its answer row. Empty texts and
 * a zero answer go to the server as null.
 */
#include "PostgresSchema.h"
#include "PostgresStore.h"
#include "StoredNames.h"
#include "SubjectCode.h"

using PostgresSchema::codeMatches;
using PostgresSchema::quoted;
using PostgresSchema::quotedList;

namespace {

QByteArray sql(const QString& statement)
{
    // The statements go to libpq as UTF-8 bytes.
    return statement.toUtf8();
}

// A code as it is stored and looked up.
PostgresStore::Param codeParam(const QString& code)
{
    // Every lookup and write passes the code through SubjectCodeText, so it matches the form the
    // code was stored in.
    return PostgresStore::Param::text(SubjectCodeText(code));
}

// An empty text is stored as no value, as the fields of a new row are (and as in the files).
PostgresStore::Param storedText(const QString& text)
{
    return text.isEmpty() ? PostgresStore::Param::none() : PostgresStore::Param::text(text);
}

// The particulars in the order of StoredNames::subjectFields, the code as stored.
QList<PostgresStore::Param> particulars(const Subject& subject)
{
    // The code is $1 and field i becomes $(i+1); registerSubject and saveParticulars number their
    // placeholders to match.
    QList<PostgresStore::Param> params{codeParam(subject.code)};
    for (int i = 1; i < StoredNames::subjectFieldCount; ++i)
        params << storedText(subject.*StoredNames::subjectMembers[i]);
    return params;
}

} // namespace

Stored<QString> PostgresStore::proposeNextCode()
{
    using namespace StoredNames;
    // The most recently registered subject holds the highest position; none means the
    // operator types the first code.
    static const QByteArray lastCode =
        sql(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 DESC LIMIT 1")
                .arg(quoted(code), quoted(subjects), quoted(PostgresSchema::position)));
    static const QByteArray taken = sql(QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                                            .arg(quoted(subjects), codeMatches(subjects)));
    Stored<QString> proposal;
    Result last;
    proposal.error = run(lastCode, {}, &last);
    // A failed read returns its error; an empty table returns an empty proposal with no error.
    if (proposal.failed() || last.rows() == 0)
        return proposal;
    // NextSubjectCode gets the last code and a check that asks the server whether a candidate is
    // taken; a failed check carries its error back in the Stored it returns. The candidate is sent
    // as given, not through codeParam.
    return NextSubjectCode(last.text(0, 0), [this](const QString& candidate) {
        Stored<bool> found;
        Result result;
        found.error = run(taken, {Param::text(candidate)}, &result);
        found.value = result.rows() > 0;
        return found;
    });
}

Stored<bool> PostgresStore::hasSubjects()
{
    // The answer row is what a test run needs; every subject has one.
    static const QByteArray statement =
        sql(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(quoted(StoredNames::answers)));
    Stored<bool> any;
    Result result;
    any.error = run(statement, {}, &result);
    // PostgreSQL sends a boolean in text form as "t" or "f".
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
    // One placeholder per subject field, $1 to $n, in the order particulars fills them; they only
    // matter the first time, when the static statement is built.
    for (int i = 1; i <= subjectFields.size(); ++i)
        placeholders << QStringLiteral("$%1").arg(i);
    // The data-modifying CTE inserts the particulars and returns the code, and the outer insert
    // makes the answer row with that same code.
    static const QByteArray statement = sql(
        QStringLiteral("WITH registered AS (INSERT INTO %1 (%2) VALUES (%3) RETURNING %4) "
                       "INSERT INTO %5 (%4) SELECT %4 FROM registered")
            .arg(quoted(subjects), quotedList(subjectFields), placeholders.join(QStringLiteral(", ")),
                 quoted(code), quoted(StoredNames::answers)));
    // A code that comes out empty is refused before any statement is sent.
    if (SubjectCodeText(subject.code).isEmpty())
        return StoreError::of(StoreError::Kind::Other);
    return run(statement, particulars(subject));
}

Stored<Subject> PostgresStore::subject(const QString& code)
{
    using namespace StoredNames;
    static const QByteArray statement =
        sql(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                .arg(quotedList(subjectFields), quoted(subjects), codeMatches(subjects)));
    Stored<Subject> found;
    Result result;
    found.error = readRow(statement, {codeParam(code)}, &result);
    if (found.failed())
        return found;
    // Columns follow subjectFields, the same order as subjectMembers, so column 0 is the code.
    for (int column = 0; column < subjectFieldCount; ++column)
        found.value.*subjectMembers[column] = result.text(0, column);
    return found;
}

StoreError PostgresStore::saveParticulars(const Subject& subject)
{
    using namespace StoredNames;
    // Every particular but the code, which stays the key.
    QStringList assignments;
    // Starts at 1 to leave out the code; with fields code, a and b this gives "a = $2, b = $3",
    // matching particulars, where $1 is the code.
    for (int i = 1; i < subjectFields.size(); ++i)
        assignments << QStringLiteral("%1 = $%2").arg(quoted(subjectFields.at(i))).arg(i + 1);
    static const QByteArray statement =
        sql(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(quoted(subjects), assignments.join(QStringLiteral(", ")),
                     codeMatches(subjects)));
    return change(statement, particulars(subject));
}

StoreError PostgresStore::deleteSubject(const QString& code)
{
    using namespace StoredNames;
    // One statement: the answers and the subject go together.
    static const QByteArray statement =
        sql(QStringLiteral("WITH answers AS (DELETE FROM %1 WHERE %2) DELETE FROM %3 WHERE %4")
                .arg(quoted(StoredNames::answers), codeMatches(StoredNames::answers), quoted(subjects), codeMatches(subjects)));
    // PostgreSQL runs a DELETE in WITH even though the outer statement never reads it. The count
    // change checks is the outer DELETE's, so NotFound means no subject row had that code.
    return change(statement, {codeParam(code)});
}

Stored<Answers> PostgresStore::answers(const QString& code)
{
    using namespace StoredNames;
    static const QByteArray statement =
        sql(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                .arg(quotedList(answerFields()), quoted(StoredNames::answers), codeMatches(StoredNames::answers)));
    Stored<Answers> found;
    Result result;
    found.error = readRow(statement, {codeParam(code)}, &result);
    if (found.failed())
        return found;
    // Item n is column n-1; a text that is not a number reads as 0 through toInt.
    for (int item = 1; item <= Questionnaire::itemCount; ++item)
        found.value.set(item, result.text(0, item - 1).trimmed().toInt());
    return found;
}

StoreError PostgresStore::saveAnswer(const QString& code, int item, int value)
{
    using namespace StoredNames;
    // Items run from 1 to itemCount and values from 0 to stepCount; anything else is refused
    // without a statement.
    if (item < 1 || item > Questionnaire::itemCount || value < 0 || value > Questionnaire::stepCount)
        return StoreError::of(StoreError::Kind::Other);
    // Not static: the column is named by the item number, so the text differs per item, e.g. item
    // 7 sets the column named 7.
    const QByteArray statement =
        sql(QStringLiteral("UPDATE %1 SET %2 = $2 WHERE %3")
                .arg(quoted(StoredNames::answers), quoted(QString::number(item)), codeMatches(StoredNames::answers)));
    // A value of 0 goes to the server as null rather than as the text 0.
    const Param stored = value == 0 ? Param::none() : Param::text(QString::number(value));
    return change(statement, {codeParam(code), stored});
}

Stored<Scores> PostgresStore::scores(const QString& code)
{
    using namespace StoredNames;
    static const QByteArray statement =
        sql(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                .arg(quotedList(scoreFields()), quoted(subjects), codeMatches(subjects)));
    Stored<Scores> found;
    Result result;
    found.error = readRow(statement, {codeParam(code)}, &result);
    if (found.failed())
        return found;
    // The sums stay text, one per subscale in scoreFields order.
    for (int column = 0; column < Questionnaire::subscaleCount; ++column)
        found.value.sums.at(size_t(column)) = result.text(0, column);
    return found;
}

StoreError PostgresStore::storeScores(const QString& code, const Scores& scores)
{
    using namespace StoredNames;
    QStringList assignments;
    const QStringList fields = scoreFields();
    // Score placeholders start at $2 because $1 is the code; the list is rebuilt each call but
    // used only when the static is first built.
    for (int i = 0; i < fields.size(); ++i)
        assignments << QStringLiteral("%1 = $%2").arg(quoted(fields.at(i))).arg(i + 2);
    static const QByteArray statement =
        sql(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(quoted(subjects), assignments.join(QStringLiteral(", ")),
                     codeMatches(subjects)));
    QList<Param> params{codeParam(code)};
    // Each sum is matched to scoreFields by position; an empty sum is stored as null.
    for (const QString& sum : scores.sums)
        params << storedText(sum);
    return change(statement, params);
}
