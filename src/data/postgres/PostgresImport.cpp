#include "PostgresImport.h"

#include "PostgresLink.h"
#include "SharedDatabaseTexts.h"
#include "Store.h"
#include "StoredNames.h"

#include <libpq-fe.h>

#include <QList>

namespace PostgresImport {

namespace {

using PostgresLink::quoted;
using PostgresLink::quotedList;

// The staging table: a position for the order of registration and every exported field.
const QString staging = QStringLiteral("korvelind_incoming");
const QString order = QStringLiteral("korvelind_order");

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

// Copies source's subjects into the staging table made for this transaction. An empty
// particular stays an empty text; an empty score or answer is stored as no value, as the
// store keeps it. *failed gets the source's own failure, when it is the one that stopped it.
QString stageSubjects(PGconn* conn, Store& source, const std::function<void()>& pass,
                      qint64* rows, StoreError* failed)
{
    const QStringList header = exportHeader();
    QStringList columns;
    for (const QString& field : header)
        columns << quoted(field) + QStringLiteral(" text");
    if (const QString fault = PostgresLink::run(
            conn, QStringLiteral("CREATE TEMPORARY TABLE %1 (%2 bigint, %3) ON COMMIT DROP")
                      .arg(quoted(staging), quoted(order), columns.join(QStringLiteral(", "))));
        !fault.isEmpty())
        return fault;
    PGresult* start = PQexec(conn, QStringLiteral("COPY %1 (%2, %3) FROM STDIN")
                                       .arg(quoted(staging), quoted(order), quotedList(header))
                                       .toUtf8()
                                       .constData());
    const bool copying = PQresultStatus(start) == PGRES_COPY_IN;
    const QString refused = QString::fromUtf8(PQresultErrorMessage(start)).trimmed();
    PQclear(start);
    if (!copying)
        return refused;

    const int particulars = int(StoredNames::subjectFields.size());
    QString fault;
    QByteArray line;
    *failed = source.exportRows(SubjectFilter::everyone(), [&](const ExportRow& row) {
        line = QByteArray::number(++*rows);
        for (int cell = 0; cell < row.size(); ++cell) {
            line += '\t';
            if (cell >= particulars && row.at(cell).isEmpty())
                line += "\\N";
            else
                appendCopyCell(line, row.at(cell));
        }
        line += '\n';
        if (PQputCopyData(conn, line.constData(),
                          int(line.size()))
            != 1) {
            fault = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
            return false;
        }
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

// Moves the staged subjects into the tables, in their order of registration.
QString insertStaged(PGconn* conn)
{
    using namespace StoredNames;
    const QString particularsAndScores = quotedList(subjectFields + scoreFields());
    const QString answerColumns = quotedList(QStringList{code} + answerFields());
    return PostgresLink::runAll(
        conn, {QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY %4")
                   .arg(quoted(subjects), particularsAndScores, quoted(staging), quoted(order)),
               QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY %4")
                   .arg(quoted(answers), answerColumns, quoted(staging), quoted(order))});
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
    if (const QString fault = PostgresLink::run(conn, QStringLiteral("DELETE FROM %1").arg(quoted(wordings)));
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
    if (const QString fault = PostgresLink::run(conn, QStringLiteral("DELETE FROM %1").arg(quoted(logo)));
        !fault.isEmpty() || picture.value.isEmpty())
        return fault;
    return runWith(conn, QStringLiteral("INSERT INTO %1 (%2) VALUES ($1)").arg(quoted(logo), quoted(logoField)),
                   {picture.value}, 0);
}

// The codes of the staged subjects the server holds already, in their order.
QStringList takenCodes(PGconn* conn, QString* fault)
{
    using namespace StoredNames;
    const QString sql =
        QStringLiteral("SELECT s.%1 FROM %2 AS s WHERE EXISTS (SELECT 1 FROM %3 AS t WHERE "
                       "lower(t.%1) = lower(s.%1)) OR EXISTS (SELECT 1 FROM %4 AS t WHERE "
                       "lower(t.%1) = lower(s.%1)) ORDER BY s.%5")
            .arg(quoted(code), quoted(staging), quoted(subjects), quoted(answers), quoted(order));
    PGresult* result = PQexec(conn, sql.toUtf8().constData());
    QStringList codes;
    if (PQresultStatus(result) == PGRES_TUPLES_OK) {
        for (int row = 0; row < PQntuples(result); ++row)
            codes << QString::fromUtf8(PQgetvalue(result, row, 0));
    } else {
        *fault = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    }
    PQclear(result);
    return codes;
}

// The message for a copy that stopped: the source's own report when reading it failed, else
// the server's reason under the heading.
QString failure(const QString& notDone, const StoreError& source, const QString& reason)
{
    if (source.failed())
        return source.report(notDone);
    return notDone + QLatin1Char('\n') + reason;
}

} // namespace

Moved moveInto(const QString& connection, Store& source)
{
    Moved moved;
    PostgresLink::Connection link = PostgresLink::open(connection, QString(), &moved.fault);
    if (!link)
        return moved;
    PGconn* conn = link.get();
    using namespace StoredNames;
    StoreError sourceFault;
    QString fault = PostgresLink::runAll(
        conn, {QStringLiteral("BEGIN"), QStringLiteral("SET LOCAL lock_timeout = '10s'")});
    if (fault.isEmpty())
        fault = stageSubjects(conn, source, {}, &moved.subjects, &sourceFault);
    // No seat registers while the codes are compared and the subjects added.
    if (fault.isEmpty())
        fault = PostgresLink::run(conn, QStringLiteral("LOCK TABLE %1, %2 IN SHARE ROW EXCLUSIVE MODE")
                                            .arg(quoted(subjects), quoted(answers)));
    if (fault.isEmpty()) {
        moved.codesTaken = takenCodes(conn, &fault);
        if (!moved.codesTaken.isEmpty()) {
            PostgresLink::run(conn, QStringLiteral("ROLLBACK"));
            moved.subjects = 0;
            moved.fault = SharedDatabaseTexts::codesTaken().arg(
                moved.codesTaken.join(QStringLiteral("، ")));
            return moved;
        }
    }
    if (fault.isEmpty())
        fault = insertStaged(conn);
    if (fault.isEmpty())
        fault = replaceWordings(conn, source, &sourceFault);
    if (fault.isEmpty())
        fault = replaceClinic(conn, source, true, &sourceFault);
    if (fault.isEmpty())
        fault = replaceLogo(conn, source, &sourceFault);
    if (fault.isEmpty())
        fault = PostgresLink::run(conn, QStringLiteral("COMMIT"));
    if (!fault.isEmpty()) {
        PostgresLink::run(conn, QStringLiteral("ROLLBACK"));
        moved.subjects = 0;
        moved.fault = failure(SharedDatabaseTexts::notMoved(), sourceFault, fault);
    }
    return moved;
}

QString replaceWith(const QString& connection, Store& source, const std::function<void()>& pass)
{
    QString fault;
    PostgresLink::Connection link = PostgresLink::open(connection, QString(), &fault);
    if (!link)
        return fault;
    PGconn* conn = link.get();
    using namespace StoredNames;
    StoreError sourceFault;
    qint64 rows = 0;
    fault = PostgresLink::runAll(
        conn, {QStringLiteral("BEGIN"), QStringLiteral("SET LOCAL lock_timeout = '10s'")});
    if (fault.isEmpty())
        fault = stageSubjects(conn, source, pass, &rows, &sourceFault);
    // Seats go on reading the data as it was until the commit; their writes wait for it.
    if (fault.isEmpty())
        fault = PostgresLink::runAll(
            conn, {QStringLiteral("LOCK TABLE %1, %2, %3, %4 IN EXCLUSIVE MODE")
                       .arg(quoted(subjects), quoted(answers), quoted(wordings), quoted(clinic)),
                   QStringLiteral("DELETE FROM %1").arg(quoted(answers)),
                   QStringLiteral("DELETE FROM %1").arg(quoted(subjects))});
    if (fault.isEmpty())
        fault = insertStaged(conn);
    if (fault.isEmpty())
        fault = replaceWordings(conn, source, &sourceFault);
    if (fault.isEmpty())
        fault = replaceClinic(conn, source, false, &sourceFault);
    if (fault.isEmpty())
        fault = PostgresLink::run(conn, QStringLiteral("COMMIT"));
    if (fault.isEmpty())
        return {};
    PostgresLink::run(conn, QStringLiteral("ROLLBACK"));
    return failure(SharedDatabaseTexts::notReplaced(), sourceFault, fault);
}

} // namespace PostgresImport
