/*
 * Reads subjects from the server for the directory and for export. directoryPage returns one
 * keyset page of position, code, names and group. exportRows builds a joined SELECT, and
 * exportCopy streams it with COPY TO STDOUT inside a read-only transaction. splitCopyRow decodes
 * each text line into views that are handed to the caller.
 */
#include "PostgresSchema.h"
#include "PostgresStore.h"
#include "StoredNames.h"

#include <libpq-fe.h>

using PostgresSchema::quoted;

namespace {


// Decodes one row of COPY's text format in place into `cells` (views into `line`): fields
// separated by tabs, \N for null (an empty cell), backslash escapes for tab, newline,
// backslash and the other control characters.
void splitCopyRow(char* line, int length, ExportRow& cells)
{
    cells.clear();
    // COPY ends each row with a newline, which is dropped so it does not end up in the last cell.
    if (length > 0 && line[length - 1] == '\n')
        --length;
    // Decoding writes into the same buffer behind the read position; an escape turns two bytes
    // into one, so out never overtakes i. The cells are views into this buffer, so they stay valid
    // only until it is freed.
    char* out = line;
    char* cellStart = line;
    bool isNull = false;
    auto endCell = [&](char* cellEnd) {
        cells << (isNull ? QByteArrayView() : QByteArrayView(cellStart, cellEnd - cellStart));
        isNull = false;
    };
    for (int i = 0; i < length; ++i) {
        const char c = line[i];
        if (c == '\t') {
            endCell(out);
            cellStart = ++out;
            continue;
        }
        // A lone trailing backslash is kept as an ordinary byte.
        if (c != '\\' || i + 1 >= length) {
            *out++ = c;
            continue;
        }
        const char next = line[++i];
        switch (next) {
        case 'N':
            // \N writes nothing; the flag makes the cell a null view rather than one of zero
            // length.
            isNull = true;
            break;
        case 't': *out++ = '\t'; break;
        case 'n': *out++ = '\n'; break;
        case 'r': *out++ = '\r'; break;
        case 'b': *out++ = '\b'; break;
        case 'f': *out++ = '\f'; break;
        case 'v': *out++ = '\v'; break;
        default: *out++ = next; break; // "\\" and any other escaped character
        }
    }
    endCell(out);
}

} // namespace

StoreError PostgresStore::directoryPage(const SubjectFilter& filter, qint64 after, int limit,
                                        const std::function<void(const DirectoryRow&)>& row,
                                        qint64* last)
{
    using namespace StoredNames;
    const QString position = quoted(PostgresSchema::position);
    // Keyset paging: the index on the position finds where the page starts, whatever the page.
    QString statement = QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %1 > $1")
                            .arg(position, quoted(subjectFields.at(0)), quoted(subjectFields.at(1)),
                                 quoted(subjectFields.at(2)), quoted(subjectFields.last()),
                                 quoted(subjects));
    // $1 is the last position of the previous page and $2 the page size; a filter adds $3,
    // compared case-insensitively.
    QList<Param> params{Param::text(QString::number(after)), Param::text(QString::number(limit))};
    if (!filter.all) {
        statement += QStringLiteral(" AND lower(%1) = lower($3)").arg(quoted(StoredNames::fieldOf(filter.field)));
        params << Param::text(filter.value);
    }
    statement += QStringLiteral(" ORDER BY %1 LIMIT $2").arg(position);
    Result result;
    if (const StoreError error = run(statement.toUtf8(), params, &result); error.failed())
        return error;
    DirectoryRow cells;
    for (int r = 0; r < result.rows(); ++r) {
        // Column 0 is the position; columns 1 to 4 fill the row's four cells.
        for (int column = 0; column < 4; ++column)
            cells.cells.at(size_t(column)) = result.bytes(r, column + 1);
        row(cells);
    }
    if (last)
        *last = result.rows() > 0 ? result.text(result.rows() - 1, 0).toLongLong() : after;
    return StoreError::none();
}

StoreError PostgresStore::exportRows(const SubjectFilter& filter,
                                     const std::function<bool(const ExportRow&)>& row)
{
    using namespace StoredNames;
    StoreError error;
    PGconn* conn = connection(&error);
    if (!conn)
        return error;
    const QStringList answerColumns = answerFields();
    QStringList columns;
    // Answer fields come from the answers table a and all others from the subject s; the left join
    // keeps subjects without answers, whose answer cells come out null.
    for (const QString& field : exportHeader())
        columns << (answerColumns.contains(field) ? QStringLiteral("a.") : QStringLiteral("s."))
                       + quoted(field);
    QString select = QStringLiteral("SELECT %1 FROM %2 s LEFT JOIN %3 a ON lower(a.%4) = lower(s.%4)")
                         .arg(columns.join(QStringLiteral(", ")), quoted(subjects),
                              quoted(StoredNames::answers), quoted(code));
    if (!filter.all) {
        // COPY takes no parameters: the value goes in as a quoted literal.
        const QByteArray value = filter.value.toUtf8();
        char* literal = PQescapeLiteral(conn, value.constData(), size_t(value.size()));
        // A null literal ends the export before any statement runs.
        if (!literal)
            return failure(nullptr);
        select += QStringLiteral(" WHERE lower(s.%1) = lower(%2)")
                      .arg(quoted(StoredNames::fieldOf(filter.field)), QString::fromUtf8(literal));
        PQfreemem(literal);
    }
    select += QStringLiteral(" ORDER BY s.%1").arg(quoted(PostgresSchema::position));
    return exportCopy(QStringLiteral("COPY (%1) TO STDOUT").arg(select).toUtf8(), row);
}

StoreError PostgresStore::exportCopy(const QByteArray& sql,
                                     const std::function<bool(const ExportRow&)>& row)
{
    // The copy may take longer than a statement is otherwise allowed; the keepalives still
    // notice a vanished server.
    if (const StoreError error = runScript(
            QStringLiteral("BEGIN READ ONLY; SET LOCAL statement_timeout = 0"));
        error.failed())
        return error;
    // Any status other than COPY_OUT means the statement was refused; the transaction opened above
    // is rolled back if the connection still exists.
    Result started(PQexec(m_conn, sql.constData()));
    if (PQresultStatus(started.get()) != PGRES_COPY_OUT) {
        const StoreError error = failure(started.get());
        if (m_conn)
            runScript(QStringLiteral("ROLLBACK"));
        return error;
    }
    ExportRow cells;
    bool wanted = true;
    for (;;) {
        char* line = nullptr;
        // This is a blocking read; -1 marks the end of the data and -2 an error. Both leave the
        // loop, and PQgetResult reports which it was.
        const int length = PQgetCopyData(m_conn, &line, 0);
        if (length < 0)
            break;
        if (wanted) {
            splitCopyRow(line, length, cells);
            // The row callback runs before PQfreemem frees the line its views point into;
            // returning false requests a cancel and stops any further decoding.
            wanted = row(cells);
            // The rest is read and dropped: the connection is usable again only after the end.
            if (!wanted)
                if (PGcancel* cancel = PQgetCancel(m_conn)) {
                    char reason[256];
                    PQcancel(cancel, reason, sizeof reason);
                    PQfreeCancel(cancel);
                }
        }
        PQfreemem(line);
    }
    StoreError error;
    // Results are drained until null so the connection leaves the copy state; after a cancel, the
    // error is not reported because the caller stopped on purpose.
    while (PGresult* end = PQgetResult(m_conn)) {
        Result finished(end);
        if (PQresultStatus(end) != PGRES_COMMAND_OK && !error.failed() && wanted)
            error = failure(end);
    }
    // m_conn is checked again because it can be null here, and then there is nothing to roll back.
    if (!m_conn)
        return error;
    if (PQstatus(m_conn) != CONNECTION_OK)
        return error.failed() ? error : failure(nullptr);
    // The transaction was read-only, so ending it with a rollback discards nothing.
    runScript(QStringLiteral("ROLLBACK"));
    return error;
}
