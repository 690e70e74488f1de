/*
 * Keeps one current row of an SQLite table, reached through Database's connection, and moves
 * between rows by rowid. reread records the table's columns and the highest rowid at that moment,
 * and later queries stay at or below that snapshot. whereClause and bindWhere build and bind the
 * snapshot and filter condition that every count, probe, row load and page read shares. Edits
 * collect in m_pending until commit writes them as one INSERT or UPDATE. Until open/reread has
 * filled m_columns, every query returns nothing and no field name is recognised.
 */
#include "RecordView.h"

#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

RecordView::RecordView(const QString& filePath, const QString& table, QObject* owner)
    : QObject(owner)
    , m_filePath(filePath)
    , m_table(table)
{
}

QString RecordView::failureReport(const QString& notDone) const
{
    return Database::failureReport(notDone, m_lastErrorCode, m_lastError);
}

// Always returns false so callers can write "return fail(...)". A code of 0 marks a failure that
// did not come from the database.
bool RecordView::fail(const QString& message, int code)
{
    m_lastError = message;
    m_lastErrorCode = code;
    return false;
}

// The list keeps each field once for commit's message, but the warning is logged on every call.
void RecordView::noteUnknownField(const QString& field)
{
    if (!m_unknownFields.contains(field))
        m_unknownFields.append(field);
    qWarning("RecordView: table %s has no field %s", qPrintable(m_table), qPrintable(field));
}

// Matches the trimmed name against the columns read at reread, ignoring case, so " NAME " finds
// "name". Returns empty text while m_columns is empty.
QString RecordView::canonicalField(const QString& field) const
{
    for (const QString& column : m_columns)
        if (column.compare(field.trimmed(), Qt::CaseInsensitive) == 0)
            return column;
    return QString();
}

// An invalid filter adds the condition "0", which no row meets, so the view shows nothing rather
// than every row. For example, a filter on city with the snapshot gives " WHERE rowid <= :snapshot
// AND <quoted city> = :value".
QString RecordView::whereClause(bool withSnapshot) const
{
    QStringList parts;
    if (withSnapshot)
        parts << QStringLiteral("rowid <= :snapshot");
    if (m_filterInvalid)
        parts << QStringLiteral("0");
    else if (m_filtered)
        // Text comparison whatever the stored type, ignoring letter case like the column.
        parts << Database::quoted(m_filterField) + QStringLiteral(" = :value");
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(" AND ");
}

void RecordView::bindWhere(QSqlQuery& query) const
{
    query.bindValue(QStringLiteral(":snapshot"), m_snapshotMax);
    // :value is bound only when whereClause put it in the text.
    if (m_filtered && !m_filterInvalid)
        query.bindValue(QStringLiteral(":value"), m_filterValue);
}

// The filter and the last error are cleared first, and the columns and snapshot are taken again,
// so each reread starts from a plain view.
bool RecordView::reread()
{
    m_filtered = false;
    m_filterInvalid = false;
    m_lastError.clear();
    QString error;
    QSqlDatabase db = Database::connection(m_filePath, &error);
    m_columns = Database::columns(m_filePath, m_table);
    m_snapshotMax = 0;
    if (!db.isOpen() || m_columns.isEmpty()) {
        clearCurrent();
        emit currentChanged();
        return fail(error.isEmpty() ? QStringLiteral("No table %1").arg(m_table) : error);
    }
    QSqlQuery query(db);
    // On an empty table max(rowid) is NULL, which toLongLong turns into 0.
    if (query.exec(QStringLiteral("SELECT max(rowid) FROM ") + Database::quoted(m_table))
        && query.next())
        m_snapshotMax = query.value(0).toLongLong();
    // moveFirst finding no row leaves m_lastError empty, so an empty table still counts as
    // success. Only a query error recorded by loadRow makes reread fail.
    return moveFirst() || m_lastError.isEmpty();
}

bool RecordView::setFilter(const QString& filterText)
{
    // Example: "city='Paris'" gives equals 4, open 5, close 11, field "city" and value mid(6, 5) =
    // "Paris". Inner quotes stay in the value because close is the last quote.
    const int equals = filterText.indexOf(QLatin1Char('='));
    const int open = filterText.indexOf(QLatin1Char('\''), equals + 1);
    const int close = filterText.lastIndexOf(QLatin1Char('\''));
    // An unreadable filter still empties the view (filter marked invalid, moveFirst reloads)
    // before reporting the failure.
    if (equals < 0 || open < 0 || close <= open) {
        m_filtered = true;
        m_filterInvalid = true;
        moveFirst();
        return fail(QStringLiteral("Unreadable filter: %1").arg(filterText));
    }
    return setFilter(filterText.left(equals), filterText.mid(open + 1, close - open - 1));
}

// An unknown field makes the filter invalid, so no rows show, rather than being ignored. The error
// names the field as the caller gave it.
bool RecordView::setFilter(const QString& field, const QString& value)
{
    m_lastError.clear();
    m_filtered = true;
    m_filterField = canonicalField(field);
    m_filterValue = value;
    m_filterInvalid = m_filterField.isEmpty();
    moveFirst();
    return m_filterInvalid ? fail(QStringLiteral("No field %1").arg(field)) : true;
}

// Counts with the same condition as navigation. An appended row not yet committed adds one, and
// any failure gives 0.
int RecordView::rowCount() const
{
    QSqlDatabase db = Database::connection(m_filePath);
    if (!db.isOpen() || m_columns.isEmpty())
        return 0;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT count(*) FROM ") + Database::quoted(m_table)
                  + whereClause());
    bindWhere(query);
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toInt() + (m_isNew ? 1 : 0);
}

bool RecordView::hasRows() const
{
    // An unsaved appended row counts as a row even when the table has none.
    if (m_isNew)
        return true;
    QSqlDatabase db = Database::connection(m_filePath);
    if (!db.isOpen() || m_columns.isEmpty())
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM ") + Database::quoted(m_table) + whereClause()
                  + QStringLiteral(" LIMIT 1"));
    bindWhere(query);
    return query.exec() && query.next();
}

// Pending edits and unknown fields are dropped first, so moving away discards anything not
// committed. Every outcome emits currentChanged.
bool RecordView::loadRow(const QString& orderAndLimit, qint64 pivot)
{
    m_isNew = false;
    m_pending.clear();
    m_unknownFields.clear();
    QSqlDatabase db = Database::connection(m_filePath);
    if (!db.isOpen() || m_columns.isEmpty()) {
        clearCurrent();
        emit currentChanged();
        return false;
    }
    QString where = whereClause();
    // The pivot bound follows the order's direction: for current rowid 7, the next row uses "rowid
    // > 7 ORDER BY rowid" and the previous row uses "rowid < 7 ORDER BY rowid DESC".
    if (pivot >= 0)
        where += orderAndLimit.contains(QStringLiteral("DESC")) ? QStringLiteral(" AND rowid < :pivot")
                                                                 : QStringLiteral(" AND rowid > :pivot");
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT rowid, * FROM ") + Database::quoted(m_table) + where
                  + orderAndLimit);
    bindWhere(query);
    if (pivot >= 0)
        query.bindValue(QStringLiteral(":pivot"), pivot);
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        clearCurrent();
        emit currentChanged();
        return false;
    }
    // No matching row is not an error, so m_lastError stays as the caller left it.
    if (!query.next()) {
        clearCurrent();
        emit currentChanged();
        return false;
    }
    m_rowid = query.value(0).toLongLong();
    m_values.clear();
    const QSqlRecord record = query.record();
    // Column 0 is the selected rowid, so the table's fields start at index 1.
    for (int i = 1; i < record.count(); ++i)
        m_values.insert(record.fieldName(i), query.value(i));
    emit currentChanged();
    return true;
}

// Emits nothing; each caller emits currentChanged itself.
void RecordView::clearCurrent()
{
    m_rowid = -1;
    m_isNew = false;
    m_values.clear();
    m_pending.clear();
    m_unknownFields.clear();
}

bool RecordView::moveFirst()
{
    return loadRow(QStringLiteral(" ORDER BY rowid LIMIT 1"));
}

bool RecordView::moveLast()
{
    return loadRow(QStringLiteral(" ORDER BY rowid DESC LIMIT 1"));
}

bool RecordView::moveNext()
{
    // With no stored current row, including an appended one, nothing moves and no signal is sent.
    // Past the last row, loadRow leaves no current row.
    if (m_rowid < 0)
        return false;
    return loadRow(QStringLiteral(" ORDER BY rowid LIMIT 1"), m_rowid);
}

bool RecordView::movePrevious()
{
    if (m_rowid < 0)
        return false;
    return loadRow(QStringLiteral(" ORDER BY rowid DESC LIMIT 1"), m_rowid);
}

// hasCurrent is true through m_isNew alone. Nothing reaches the file until commit.
void RecordView::append()
{
    m_rowid = -1;
    m_isNew = true;
    m_values.clear();
    m_pending.clear();
    m_unknownFields.clear();
    emit currentChanged();
}

void RecordView::setField(const QString& field, const QVariant& value)
{
    if (!hasCurrent())
        return;
    const QString name = canonicalField(field);
    if (name.isEmpty()) {
        noteUnknownField(field);
        return;
    }
    // The table's spelling is both the pending key and the signal argument.
    m_pending.insert(name, value);
    emit fieldChanged(name);
}

void RecordView::takeEdit(const QString& field, const QVariant& value)
{
    if (!hasCurrent())
        return;
    const QString name = canonicalField(field);
    if (name.isEmpty())
        noteUnknownField(field);
    else
        m_pending.insert(name, value);
}

QVariant RecordView::field(const QString& field) const
{
    const QString name = canonicalField(field);
    // A pending edit wins over the stored value. An unknown field looks up empty text and gives an
    // invalid QVariant.
    auto pending = m_pending.constFind(name);
    if (pending != m_pending.constEnd())
        return *pending;
    return m_values.value(name);
}

bool RecordView::commit()
{
    m_lastError.clear();
    m_lastErrorCode = 0;
    if (!hasCurrent())
        return fail(QStringLiteral("No current row"));
    // Any unknown field refuses the whole commit before anything is written.
    if (!m_unknownFields.isEmpty())
        return fail(QStringLiteral("The table %1 has no field %2; nothing was stored.")
                        .arg(m_table, m_unknownFields.join(QStringLiteral(", "))));
    // An unchanged stored row succeeds without touching the file. A new row with no edits is still
    // inserted, with default values.
    if (m_pending.isEmpty() && !m_isNew)
        return true;
    QSqlDatabase db = Database::connection(m_filePath, &m_lastError);
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    // The same key order drives the column list, the placeholders and the bindings, so each value
    // lands in its column. For an UPDATE the rowid is bound last, for the WHERE.
    const QStringList names = m_pending.keys();
    if (m_isNew) {
        QStringList quotedNames;
        QStringList marks;
        for (const QString& name : names) {
            quotedNames << Database::quoted(name);
            marks << QStringLiteral("?");
        }
        const QString sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Database::quoted(m_table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(Database::quoted(m_table), quotedNames.join(','), marks.join(','));
        query.prepare(sql);
    } else {
        QStringList sets;
        for (const QString& name : names)
            sets << Database::quoted(name) + QStringLiteral(" = ?");
        query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                          .arg(Database::quoted(m_table), sets.join(',')));
    }
    for (const QString& name : names)
        query.addBindValue(m_pending.value(name));
    if (!m_isNew)
        query.addBindValue(m_rowid);
    if (!query.exec())
        return fail(query.lastError().text(), Database::resultCode(query.lastError()));
    for (const QString& name : names)
        m_values.insert(name, m_pending.value(name));
    if (m_isNew) {
        m_rowid = query.lastInsertId().toLongLong();
        // The new rowid is usually above the snapshot. Raising it, for example from 10 to 11,
        // keeps the view's own insert inside "rowid <= :snapshot".
        m_snapshotMax = qMax(m_snapshotMax, m_rowid);
        m_isNew = false;
    }
    m_pending.clear();
    return true;
}

bool RecordView::deleteCurrent()
{
    m_lastError.clear();
    // An appended row that was never committed is dropped without touching the database.
    if (m_isNew) {
        clearCurrent();
        emit currentChanged();
        return true;
    }
    if (m_rowid < 0)
        return fail(QStringLiteral("No current row"));
    QSqlDatabase db = Database::connection(m_filePath, &m_lastError);
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(Database::quoted(m_table)));
    query.addBindValue(m_rowid);
    if (!query.exec())
        return fail(query.lastError().text());
    // The row after the deleted one becomes current, or the one before at the end.
    const qint64 gone = m_rowid;
    if (!loadRow(QStringLiteral(" ORDER BY rowid LIMIT 1"), gone))
        loadRow(QStringLiteral(" ORDER BY rowid DESC LIMIT 1"), gone);
    return true;
}

QList<QVariantMap> RecordView::rows() const
{
    QList<QVariantMap> result;
    qint64 last = 0;
    for (;;) {
        // Reads pages of 1024 starting after rowid 0. A short page ends the loop, so 2048 rows
        // take two full pages and then one empty read. A failed page read also ends it with the
        // rows gathered so far.
        const QList<QVariantMap> page = rowsAfter(last, 1024, &last);
        result += page;
        if (page.size() < 1024)
            return result;
    }
}

QList<QVariantMap> RecordView::rowsAfter(qint64 afterRowid, int limit, qint64* lastRowid) const
{
    QList<QVariantMap> result;
    QSqlDatabase db = Database::connection(m_filePath);
    if (!db.isOpen() || m_columns.isEmpty())
        return result;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString where = whereClause();
    // " WHERE" or " AND" is chosen by whether whereClause returned any condition.
    query.prepare(QStringLiteral("SELECT rowid, * FROM ") + Database::quoted(m_table) + where
                  + (where.isEmpty() ? QStringLiteral(" WHERE") : QStringLiteral(" AND"))
                  + QStringLiteral(" rowid > :after ORDER BY rowid LIMIT :limit"));
    bindWhere(query);
    query.bindValue(QStringLiteral(":after"), afterRowid);
    query.bindValue(QStringLiteral(":limit"), limit);
    if (!query.exec())
        return result;
    while (query.next()) {
        QVariantMap row;
        const QSqlRecord record = query.record();
        for (int i = 1; i < record.count(); ++i)
            row.insert(record.fieldName(i), query.value(i));
        result.append(row);
        *lastRowid = query.value(0).toLongLong();
    }
    return result;
}
