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

QString quotedList(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& field : fields)
        quoted << Database::quoted(field);
    return quoted.join(QStringLiteral(", "));
}

// "SELECT <fields> FROM <table> WHERE Code = ?"
QString selectByCode(const QStringList& fields, const QString& table)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
        .arg(quotedList(fields), Database::quoted(table), Database::quoted(StoredNames::code));
}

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
    return {code,          subject.firstName,     subject.lastName,  subject.age,
            subject.sex,   subject.maritalStatus, subject.education, subject.date,
            subject.time,  subject.group};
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
        Stored<bool> taken;
        lookUp.bindValue(0, candidate);
        if (!lookUp.exec())
            taken.error = SqliteErrors::fromQuery(lookUp.lastError());
        else
            taken.value = lookUp.next();
        lookUp.finish();
        return taken;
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
    if (!query.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 1")
                        .arg(Database::quoted(StoredNames::answers))))
        result.error = SqliteErrors::fromQuery(query.lastError());
    else
        result.value = query.next();
    return result;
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
    const QString code = SubjectCodeText(subject.code);
    StoreError error;
    QSqlDatabase db = SqliteErrors::openShared(mainFile(), &error);
    if (!db.isOpen())
        return error;
    // Every particular but the code, which stays the key.
    const QStringList fields = StoredNames::subjectFields.mid(1);
    QVariantList values;
    for (const QString& value : subjectValues(subject, code).mid(1))
        values << storedText(value);
    values << code;
    QSqlQuery query(db);
    if (!run(query, updateByCode(fields, StoredNames::subjects), values))
        return SqliteErrors::fromQuery(query.lastError());
    return query.numRowsAffected() > 0 ? StoreError::none() : notFound(code);
}

Stored<Subject> SqliteStore::subject(const QString& code)
{
    Stored<Subject> result;
    QSqlDatabase db = SqliteErrors::openShared(mainFile(), &result.error);
    if (!db.isOpen())
        return result;
    QSqlQuery query(db);
    if (!run(query, selectByCode(StoredNames::subjectFields, StoredNames::subjects),
             {SubjectCodeText(code)})) {
        result.error = SqliteErrors::fromQuery(query.lastError());
        return result;
    }
    if (!query.next()) {
        result.error = notFound(code);
        return result;
    }
    Subject& subject = result.value;
    QString* fields[] = {&subject.code,      &subject.firstName, &subject.lastName,
                         &subject.age,       &subject.sex,       &subject.maritalStatus,
                         &subject.education, &subject.date,      &subject.time,
                         &subject.group};
    for (int i = 0; i < int(std::size(fields)); ++i)
        *fields[i] = query.value(i).toString();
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
    QSqlDatabase db = SqliteErrors::openShared(mainFile(), &result.error);
    if (!db.isOpen())
        return result;
    QSqlQuery query(db);
    if (!run(query, selectByCode(StoredNames::answerFields(), StoredNames::answers),
             {SubjectCodeText(code)})) {
        result.error = SqliteErrors::fromQuery(query.lastError());
        return result;
    }
    if (!query.next()) {
        result.error = notFound(code);
        return result;
    }
    // A field holding anything but a step (empty, or text from elsewhere) is unanswered.
    for (int item = 1; item <= Questionnaire::itemCount; ++item) {
        bool isNumber = false;
        const int value = query.value(item - 1).toString().trimmed().toInt(&isNumber);
        result.value.set(item, isNumber && value >= 1 && value <= Questionnaire::stepCount ? value : 0);
    }
    return result;
}

StoreError SqliteStore::saveAnswer(const QString& code, int item, int value)
{
    if (item < 1 || item > Questionnaire::itemCount || value < 0
        || value > Questionnaire::stepCount)
        return refusedValue(QStringLiteral("No answer %2 to item %1").arg(item).arg(value));
    StoreError error;
    QSqlDatabase db = SqliteErrors::openShared(mainFile(), &error);
    if (!db.isOpen())
        return error;
    QSqlQuery query(db);
    if (!run(query, updateByCode({QString::number(item)}, StoredNames::answers),
             {value == 0 ? storedText(QString()) : QVariant(QString::number(value)),
              SubjectCodeText(code)}))
        return SqliteErrors::fromQuery(query.lastError());
    return query.numRowsAffected() > 0 ? StoreError::none() : notFound(code);
}

Stored<Scores> SqliteStore::scores(const QString& code)
{
    Stored<Scores> result;
    QSqlDatabase db = SqliteErrors::openShared(mainFile(), &result.error);
    if (!db.isOpen())
        return result;
    QSqlQuery query(db);
    if (!run(query, selectByCode(StoredNames::scoreFields(), StoredNames::subjects),
             {SubjectCodeText(code)})) {
        result.error = SqliteErrors::fromQuery(query.lastError());
        return result;
    }
    if (!query.next()) {
        result.error = notFound(code);
        return result;
    }
    for (int i = 0; i < Questionnaire::subscaleCount; ++i)
        result.value.sums.at(i) = query.value(i).toString();
    return result;
}

StoreError SqliteStore::storeScores(const QString& code, const Scores& scores)
{
    StoreError error;
    QSqlDatabase db = SqliteErrors::openShared(mainFile(), &error);
    if (!db.isOpen())
        return error;
    QVariantList values;
    for (const QString& sum : scores.sums)
        values << storedText(sum);
    values << SubjectCodeText(code);
    QSqlQuery query(db);
    if (!run(query, updateByCode(StoredNames::scoreFields(), StoredNames::subjects), values))
        return SqliteErrors::fromQuery(query.lastError());
    return query.numRowsAffected() > 0 ? StoreError::none() : notFound(code);
}
