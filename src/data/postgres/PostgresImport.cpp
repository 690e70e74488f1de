// The bulk copies into the shared database: a PC's data moved to the server, a backup file
// restored on it. The source is read through the Store interface and its subjects streamed in
// with COPY, each copy in one transaction. A seat's role may run them: they need no more than
// reading and writing the program's tables.
#include "PostgresStore.h"

#include "PostgresSchema.h"
#include "SharedDatabaseTexts.h"
#include "StoredNames.h"

#include <libpq-fe.h>

#include <QList>

namespace {

using PostgresSchema::quoted;
using PostgresSchema::quotedList;

// Rows copied between two calls of `pass`.
constexpr int rowsPerPass = 2000;

// Appends a cell in COPY's text form: backslash, tab and line ends escaped.
void appendCopyCell(QByteArray& line, QByteArrayView cell)
{
    for (const char c : cell) {
        switch (c) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += c;
        }
    }
}

// Runs statements without parameters; empty text, else the server's reason.
QString execute(PGconn* conn, const QString& sql)
{
    PGresult* result = PQexec(conn, sql.toUtf8().constData());
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    const QString reason = QString::fromUtf8(result ? PQresultErrorMessage(result)
                                                    : PQerrorMessage(conn))
                               .trimmed();
    PQclear(result);
    const bool ran = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    return ran ? QString() : (reason.isEmpty() ? QStringLiteral("?") : reason);
}

// Runs statements in order, up to the first failure (its reason).
QString executeAll(PGconn* conn, const QStringList& statements)
{
    for (const QString& statement : statements)
        if (const QString fault = execute(conn, statement); !fault.isEmpty())
            return fault;
    return {};
}

// Ends a COPY FROM STDIN: empty text when the server took every row.
QString endCopy(PGconn* conn, const char* abandon)
{
    QString fault;
    if (PQputCopyEnd(conn, abandon) != 1)
        fault = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    while (PGresult* result = PQgetResult(conn)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK && fault.isEmpty())
            fault = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        PQclear(result);
    }
    return fault;
}

// Copies source's subjects into one table with COPY, taking the export's cells of `fields`
// (in their order). An empty particular stays an empty text; an empty score or answer is
// stored as no value, as the store keeps it. Rows go in the source's order of registration,
// which the table's position keeps. *failed gets the source's own failure, when it is the one
// that stopped the copy.
QString copyTable(PGconn* conn, Store& source, const QString& table, const QStringList& fields,
                  const std::function<void()>& pass, qint64* rows, StoreError* failed)
{
    const QStringList header = exportHeader();
    const int particulars = int(StoredNames::subjectFields.size());
    QList<int> cells;
    for (const QString& field : fields)
        cells << int(header.indexOf(field));
    PGresult* start = PQexec(conn, QStringLiteral("COPY %1 (%2) FROM STDIN")
                                       .arg(quoted(table), quotedList(fields))
                                       .toUtf8()
                                       .constData());
    const bool copying = PQresultStatus(start) == PGRES_COPY_IN;
    const QString refused = QString::fromUtf8(PQresultErrorMessage(start)).trimmed();
    PQclear(start);
    if (!copying)
        return refused;

    QString fault;
    QByteArray line;
    *rows = 0;
    *failed = source.exportRows(SubjectFilter::everyone(), [&](const ExportRow& row) {
        line.clear();
        for (int i = 0; i < cells.size(); ++i) {
            if (i > 0)
                line += '\t';
            const int cell = cells.at(i);
            if (cell >= particulars && row.at(cell).isEmpty())
                line += "\\N";
            else
                appendCopyCell(line, row.at(cell));
        }
        line += '\n';
        if (PQputCopyData(conn, line.constData(), int(line.size())) != 1) {
            fault = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
            return false;
        }
        ++*rows;
        if (pass && *rows % rowsPerPass == 0)
            pass();
        return true;
    });
    const bool whole = fault.isEmpty() && !failed->failed();
    const QString ended = endCopy(conn, whole ? nullptr : "source failed");
    if (!fault.isEmpty())
        return fault;
    if (failed->failed())
        return failed->reason;
    return ended;
}

// Both rows of every subject of source: particulars with scores, and answers.
QString copySubjects(PGconn* conn, Store& source, const std::function<void()>& pass,
                     qint64* rows, StoreError* failed)
{
    using namespace StoredNames;
    QString fault = copyTable(conn, source, subjects, subjectFields + scoreFields(), pass, rows,
                              failed);
    if (fault.isEmpty())
        fault = copyTable(conn, source, answers, QStringList{code} + answerFields(), pass, rows,
                          failed);
    return fault;
}

// Runs one statement with text parameters (a null QByteArray is no value).
QString runWith(PGconn* conn, const QString& sql, const QList<QByteArray>& values,
                int binaryParameter = -1)
{
    QList<const char*> pointers;
    QList<int> lengths;
    QList<int> formats;
    for (int i = 0; i < values.size(); ++i) {
        pointers << (values.at(i).isNull() ? nullptr : values.at(i).constData());
        lengths << int(values.at(i).size());
        formats << (i == binaryParameter ? 1 : 0);
    }
    PGresult* result = PQexecParams(conn, sql.toUtf8().constData(), int(values.size()), nullptr,
                                    pointers.constData(), lengths.constData(),
                                    formats.constData(), 0);
    const bool ran = PQresultStatus(result) == PGRES_COMMAND_OK;
    const QString reason = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    PQclear(result);
    return ran ? QString() : reason;
}

// The source's wordings in place of the server's.
QString replaceWordings(PGconn* conn, Store& source, StoreError* failed)
{
    using namespace StoredNames;
    const Stored<QStringList> texts = source.questionWordings();
    if (texts.failed()) {
        *failed = texts.error;
        return texts.error.reason;
    }
    if (const QString fault = execute(conn, QStringLiteral("DELETE FROM %1").arg(quoted(wordings)));
        !fault.isEmpty())
        return fault;
    const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES ($1, $2)")
                               .arg(quoted(wordings), quoted(wordingItem), quoted(wordingText));
    for (int item = 1; item <= texts.value.size(); ++item)
        if (const QString fault = runWith(conn, insert,
                                          {QByteArray::number(item),
                                           texts.value.at(item - 1).toUtf8()});
            !fault.isEmpty())
            return fault;
    return {};
}

// The clinic's name and address (and, when `switches`, both switches) of source.
QString replaceClinic(PGconn* conn, Store& source, bool switches, StoreError* failed)
{
    using namespace StoredNames;
    const Stored<ClinicSettings> settings = source.clinicSettings();
    if (settings.failed()) {
        *failed = settings.error;
        return settings.error.reason;
    }
    QList<QByteArray> values{settings.value.name.toUtf8(), settings.value.address.toUtf8()};
    QString sql = QStringLiteral("UPDATE %1 SET %2 = $1, %3 = $2")
                      .arg(quoted(clinic), quoted(clinicName), quoted(clinicAddress));
    if (switches) {
        sql += QStringLiteral(", %1 = $3, %2 = $4").arg(quoted(logoSwitch), quoted(chartSwitch));
        values << QByteArray::number(settings.value.showLogo ? 1 : 0)
               << QByteArray::number(settings.value.showChart ? 1 : 0);
    }
    return runWith(conn, sql, values);
}

QString replaceLogo(PGconn* conn, Store& source, StoreError* failed)
{
    using namespace StoredNames;
    const Stored<QByteArray> picture = source.logo();
    if (picture.failed()) {
        *failed = picture.error;
        return picture.error.reason;
    }
    if (const QString fault = execute(conn, QStringLiteral("DELETE FROM %1").arg(quoted(logo)));
        !fault.isEmpty() || picture.value.isEmpty())
        return fault;
    return runWith(conn, QStringLiteral("INSERT INTO %1 (%2) VALUES ($1)").arg(quoted(logo), quoted(logoField)),
                   {picture.value}, 0);
}

// The codes of source's subjects the server holds already, in source's order.
QStringList takenCodes(PGconn* conn, Store& source, QString* fault, StoreError* failed)
{
    using namespace StoredNames;
    QByteArray array = "{";
    *failed = source.exportRows(SubjectFilter::everyone(), [&array](const ExportRow& row) {
        // An element of a text array: between double quotes, backslash and quote escaped.
        if (array.size() > 1)
            array += ',';
        array += '"';
        for (const char c : row.at(0)) {
            if (c == '"' || c == '\\')
                array += '\\';
            array += c;
        }
        array += '"';
        return true;
    });
    array += '}';
    if (failed->failed()) {
        *fault = failed->reason;
        return {};
    }
    // The unique indexes on lower(Code) serve the look-up.
    const QByteArray sql =
        QStringLiteral("SELECT wanted.code FROM unnest($1::text[]) WITH ORDINALITY AS "
                       "wanted (code, place) WHERE EXISTS (SELECT 1 FROM %1 AS t WHERE "
                       "lower(t.%3) = lower(wanted.code)) OR EXISTS (SELECT 1 FROM %2 AS t "
                       "WHERE lower(t.%3) = lower(wanted.code)) ORDER BY wanted.place")
            .arg(quoted(subjects), quoted(answers), quoted(code))
            .toUtf8();
    const char* values[] = {array.constData()};
    PGresult* result = PQexecParams(conn, sql.constData(), 1, nullptr, values, nullptr, nullptr, 0);
    QStringList taken;
    if (PQresultStatus(result) == PGRES_TUPLES_OK) {
        for (int row = 0; row < PQntuples(result); ++row)
            taken << QString::fromUtf8(PQgetvalue(result, row, 0));
    } else {
        *fault = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    }
    PQclear(result);
    return taken;
}

// The message for a copy that stopped: the source's own report when reading it failed, else
// the server's reason under the heading.
QString copyFailure(const QString& notDone, const StoreError& source, const QString& reason)
{
    if (source.failed())
        return source.report(notDone);
    return notDone + QLatin1Char('\n') + reason;
}

// Starts the transaction of a bulk copy: no statement time-out (the copy may take minutes),
// and a lock wait given up after a while rather than a seat's work held up for long.
QString begin(PGconn* conn)
{
    return executeAll(conn, {QStringLiteral("BEGIN"), QStringLiteral("SET LOCAL statement_timeout = 0"),
                         QStringLiteral("SET LOCAL lock_timeout = '10s'")});
}

} // namespace

PostgresStore::Moved PostgresStore::moveFrom(Store& source)
{
    Moved moved;
    StoreError error;
    PGconn* conn = connection(&error);
    if (!conn) {
        moved.fault = error.reason;
        return moved;
    }
    namespace names = StoredNames;
    StoreError sourceFault;
    QString fault = begin(conn);
    // No seat registers while the codes are compared and the subjects added.
    if (fault.isEmpty())
        fault = execute(conn, QStringLiteral("LOCK TABLE %1, %2 IN SHARE ROW EXCLUSIVE MODE")
                              .arg(quoted(names::subjects), quoted(names::answers)));
    if (fault.isEmpty()) {
        moved.codesTaken = takenCodes(conn, source, &fault, &sourceFault);
        if (!moved.codesTaken.isEmpty()) {
            execute(conn, QStringLiteral("ROLLBACK"));
            moved.subjects = 0;
            moved.fault = SharedDatabaseTexts::codesTaken().arg(
                moved.codesTaken.join(QStringLiteral("، ")));
            return moved;
        }
    }
    if (fault.isEmpty())
        fault = copySubjects(conn, source, {}, &moved.subjects, &sourceFault);
    if (fault.isEmpty())
        fault = replaceWordings(conn, source, &sourceFault);
    if (fault.isEmpty())
        fault = replaceClinic(conn, source, true, &sourceFault);
    if (fault.isEmpty())
        fault = replaceLogo(conn, source, &sourceFault);
    if (fault.isEmpty())
        fault = execute(conn, QStringLiteral("COMMIT"));
    if (!fault.isEmpty()) {
        execute(conn, QStringLiteral("ROLLBACK"));
        if (PQstatus(conn) != CONNECTION_OK)
            reconnect();
        moved.subjects = 0;
        moved.fault = copyFailure(SharedDatabaseTexts::notMoved(), sourceFault, cleaned(fault));
    }
    return moved;
}

QString PostgresStore::replaceFrom(Store& source, const std::function<void()>& pass)
{
    StoreError error;
    PGconn* conn = connection(&error);
    if (!conn)
        return error.reason;
    namespace names = StoredNames;
    StoreError sourceFault;
    qint64 rows = 0;
    QString fault = begin(conn);
    // Seats go on reading the data as it was until the commit; their writes wait for it.
    if (fault.isEmpty())
        fault = executeAll(conn, {QStringLiteral("LOCK TABLE %1, %2, %3, %4 IN EXCLUSIVE MODE")
                                  .arg(quoted(names::subjects), quoted(names::answers), quoted(names::wordings),
                                       quoted(names::clinic)),
                              QStringLiteral("DELETE FROM %1").arg(quoted(names::answers)),
                              QStringLiteral("DELETE FROM %1").arg(quoted(names::subjects))});
    if (fault.isEmpty())
        fault = copySubjects(conn, source, pass, &rows, &sourceFault);
    if (fault.isEmpty())
        fault = replaceWordings(conn, source, &sourceFault);
    if (fault.isEmpty())
        fault = replaceClinic(conn, source, false, &sourceFault);
    if (fault.isEmpty())
        fault = execute(conn, QStringLiteral("COMMIT"));
    if (fault.isEmpty())
        return {};
    execute(conn, QStringLiteral("ROLLBACK"));
    if (PQstatus(conn) != CONNECTION_OK)
        reconnect();
    return copyFailure(SharedDatabaseTexts::notReplaced(), sourceFault, cleaned(fault));
}
