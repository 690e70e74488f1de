// Subjects, their answers and scores in the main database file: one row of the subjects'
// table and one of the answers' table per subject, joined by the code. The code column
// ignores letter case and is kept unique by an index in both tables, so every look-up by
// code is one indexed read and a taken code is refused by the file itself.
#include "SqliteStore.h"

#include "Database.h"
#include "SqliteErrors.h"
#include "StoredNames.h"
#include "SubjectCode.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

using Database::quotedList;

// "UPDATE <table> SET a = ?, b = ? WHERE Code = ?"
QString updateByCode(const QStringList& fields, const QString& table)
{
    QStringList sets;
    for (const QString& field : fields)
        sets << Database::quoted(field) + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
        .arg(Database::quoted(table), sets.join(QStringLiteral(", ")),
             Database::quoted(StoredNames::code));
}

// An empty text is stored as no value, as the fields of a new row are.
QVariant storedText(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

QStringList subjectValues(const Subject& subject, const QString& code)
{
    QStringList values{code};
    for (int i = 1; i < StoredNames::subjectFieldCount; ++i)
        values << subject.*StoredNames::subjectMembers[i];
    return values;
}

StoreError notFound(const QString& code)
{
    return StoreError::of(StoreError::Kind::NotFound, 0,
                          QStringLiteral("No subject with the code %1").arg(code));
}

StoreError refusedValue(const QString& what)
{
    return StoreError::of(StoreError::Kind::Other, 0, what);
}

// Runs a prepared statement with its values bound in order.
bool run(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    if (!query.prepare(sql))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

// The fields of the row with the code, as texts (empty for no value); NotFound when no row
// has the code.
Stored<QStringList> readRow(const QString& file, const QString& table, const QStringList& fields,
                            const QString& code)
{
    Stored<QStringList> row;
    QSqlDatabase db = SqliteErrors::openShared(file, &row.error);
    if (!db.isOpen())
        return row;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!run(query,
             QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                 .arg(quotedList(fields), Database::quoted(table),
                      Database::quoted(StoredNames::code)),
             {SubjectCodeText(code)})) {
        row.error = SqliteErrors::fromQuery(query.lastError());
        return row;
    }
    if (!query.next()) {
        row.error = notFound(code);
        return row;
    }
    for (int i = 0; i < fields.size(); ++i)
        row.value << query.value(i).toString();
    return row;
}

// Sets the fields of the row with the code to the values; NotFound when no row has the code.
StoreError updateRow(const QString& file, const QString& table, const QStringList& fields,
                     const QVariantList& values, const QString& code)
{
    StoreError error;
    QSqlDatabase db = SqliteErrors::openShared(file, &error);
    if (!db.isOpen())
        return error;
    QSqlQuery query(db);
    if (!run(query, updateByCode(fields, table), values + QVariantList{SubjectCodeText(code)}))
        return SqliteErrors::fromQuery(query.lastError());
    return query.numRowsAffected() > 0 ? StoreError::none() : notFound(code);
}

// Whether the prepared query yields a row.
Stored<bool> yieldsRow(QSqlQuery& query)
{
    Stored<bool> result;
    if (!query.exec())
        result.error = SqliteErrors::fromQuery(query.lastError());
    else
        result.value = query.next();
    query.finish();
    return result;
}

} // namespace

Stored<QString> SqliteStore::proposeNextCode()
{
    Stored<QString> proposal;
    QSqlDatabase db = SqliteErrors::openShared(mainFile(), &proposal.error);
    if (!db.isOpen())
        return proposal;
    // The most recently registered subject is the last row stored; none means the operator
    // types the first code.
    QSqlQuery last(db);
    if (!last.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid DESC LIMIT 1")
                       .arg(Database::quoted(StoredNames::code),
                            Database::quoted(StoredNames::subjects)))) {
        proposal.error = SqliteErrors::fromQuery(last.lastError());
        return proposal;
    }
    if (!last.next())
        return proposal;
    const QString lastCode = last.value(0).toString();
    last.finish();

    QSqlQuery lookUp(db);
    lookUp.setForwardOnly(true);
    lookUp.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                       .arg(Database::quoted(StoredNames::subjects),
                            Database::quoted(StoredNames::code)));
    return NextSubjectCode(lastCode, [&lookUp](const QString& candidate) {
        lookUp.bindValue(0, candidate);
        return yieldsRow(lookUp);
    });
}

Stored<bool> SqliteStore::hasSubjects()
{
    Stored<bool> result;
    QSqlDatabase db = SqliteErrors::openShared(mainFile(), &result.error);
    if (!db.isOpen())
        return result;
    // The answer row is what a test run needs; every subject has one.
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(Database::quoted(StoredNames::answers)));
    return yieldsRow(query);
}

StoreError SqliteStore::registerSubject(const Subject& subject)
{
    const QString code = SubjectCodeText(subject.code);
    if (code.isEmpty())
        return refusedValue(QStringLiteral("A subject needs a code"));
    StoreError error;
    QSqlDatabase db = SqliteErrors::openShared(mainFile(), &error);
    if (!db.isOpen())
        return error;
    Database::Transaction transaction(mainFile());
    if (!transaction.isActive())
        return SqliteErrors::fromCode(transaction.failureCode(), transaction.failureText());
    // Either row may be refused (data made elsewhere may hold the code in one table only);
    // the transaction then keeps neither.
    QSqlQuery answerRow(db);
    if (!run(answerRow,
             QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                 .arg(Database::quoted(StoredNames::answers), Database::quoted(StoredNames::code)),
             {code}))
        return SqliteErrors::fromQuery(answerRow.lastError());
    QVariantList values;
    QStringList marks;
    for (const QString& value : subjectValues(subject, code)) {
        values << storedText(value);
        marks << QStringLiteral("?");
    }
    QSqlQuery particulars(db);
    if (!run(particulars,
             QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(Database::quoted(StoredNames::subjects),
                      quotedList(StoredNames::subjectFields), marks.join(QLatin1Char(','))),
             values))
        return SqliteErrors::fromQuery(particulars.lastError());
    if (!transaction.commit())
        return SqliteErrors::fromCode(transaction.failureCode(), transaction.failureText());
    return StoreError::none();
}

StoreError SqliteStore::saveParticulars(const Subject& subject)
{
    // Every particular but the code, which stays the key.
    QVariantList values;
    for (const QString& value : subjectValues(subject, subject.code).mid(1))
        values << storedText(value);
    return updateRow(mainFile(), StoredNames::subjects, StoredNames::subjectFields.mid(1), values,
                     subject.code);
}

Stored<Subject> SqliteStore::subject(const QString& code)
{
    Stored<Subject> result;
    const Stored<QStringList> row =
        readRow(mainFile(), StoredNames::subjects, StoredNames::subjectFields, code);
    result.error = row.error;
    if (row.failed())
        return result;
    for (int i = 0; i < StoredNames::subjectFieldCount; ++i)
        result.value.*StoredNames::subjectMembers[i] = row.value.at(i);
    return result;
}

StoreError SqliteStore::deleteSubject(const QString& code)
{
    const QString key = SubjectCodeText(code);
    StoreError error;
    QSqlDatabase db = SqliteErrors::openShared(mainFile(), &error);
    if (!db.isOpen())
        return error;
    Database::Transaction transaction(mainFile());
    if (!transaction.isActive())
        return SqliteErrors::fromCode(transaction.failureCode(), transaction.failureText());
    int removed = 0;
    for (const QString& table : {StoredNames::subjects, StoredNames::answers}) {
        QSqlQuery query(db);
        if (!run(query,
                 QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                     .arg(Database::quoted(table), Database::quoted(StoredNames::code)),
                 {key}))
            return SqliteErrors::fromQuery(query.lastError());
        removed += query.numRowsAffected();
    }
    if (removed == 0)
        return notFound(code);
    if (!transaction.commit())
        return SqliteErrors::fromCode(transaction.failureCode(), transaction.failureText());
    return StoreError::none();
}

Stored<Answers> SqliteStore::answers(const QString& code)
{
    Stored<Answers> result;
    const Stored<QStringList> row =
        readRow(mainFile(), StoredNames::answers, StoredNames::answerFields(), code);
    result.error = row.error;
    if (row.failed())
        return result;
    // A field holding anything but a step (empty, or text from elsewhere) is unanswered.
    for (int item = 1; item <= Questionnaire::itemCount; ++item) {
        bool isNumber = false;
        const int value = row.value.at(item - 1).trimmed().toInt(&isNumber);
        result.value.set(item, isNumber && value >= 1 && value <= Questionnaire::stepCount ? value : 0);
    }
    return result;
}

StoreError SqliteStore::saveAnswer(const QString& code, int item, int value)
{
    if (item < 1 || item > Questionnaire::itemCount || value < 0
        || value > Questionnaire::stepCount)
        return refusedValue(QStringLiteral("No answer %2 to item %1").arg(item).arg(value));
    return updateRow(mainFile(), StoredNames::answers, {QString::number(item)},
                     {storedText(value == 0 ? QString() : QString::number(value))}, code);
}

Stored<Scores> SqliteStore::scores(const QString& code)
{
    Stored<Scores> result;
    const Stored<QStringList> row =
        readRow(mainFile(), StoredNames::subjects, StoredNames::scoreFields(), code);
    result.error = row.error;
    if (row.failed())
        return result;
    for (int i = 0; i < Questionnaire::subscaleCount; ++i)
        result.value.sums.at(i) = row.value.at(i);
    return result;
}

StoreError SqliteStore::storeScores(const QString& code, const Scores& scores)
{
    QVariantList values;
    for (const QString& sum : scores.sums)
        values << storedText(sum);
    return updateRow(mainFile(), StoredNames::subjects, StoredNames::scoreFields(), values, code);
}
