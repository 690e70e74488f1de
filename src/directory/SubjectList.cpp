#include "SubjectList.h"

#include "Database.h"
#include "FrmCodeTexts.h"

#include <QSqlDatabase>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <iterator>

SubjectList::SubjectList(const QString& filePath, QObject* parent)
    : QAbstractTableModel(parent)
    , m_filePath(filePath)
{
}

QString SubjectList::fieldOf(Column column)
{
    switch (column) {
    case CodeColumn:
        return QStringLiteral("Code");
    case FNameColumn:
        return QStringLiteral("FName");
    case LNameColumn:
        return QStringLiteral("LName");
    case GroupColumn:
    case ColumnCount:
        break;
    }
    return QStringLiteral("Group");
}

bool SubjectList::reread()
{
    m_filterField.clear();
    m_filterValue.clear();
    return reload();
}

bool SubjectList::setFilter(const QString& field, const QString& value)
{
    QString canonical;
    for (int column = 0; column < ColumnCount; ++column)
        if (fieldOf(Column(column)).compare(field.trimmed(), Qt::CaseInsensitive) == 0)
            canonical = fieldOf(Column(column));
    if (canonical.isEmpty()) {
        // A field the list does not show: nothing matches.
        beginResetModel();
        m_rows.clear();
        m_atEnd = true;
        endResetModel();
        m_lastError = QStringLiteral("No field %1").arg(field);
        return false;
    }
    m_filterField = canonical;
    m_filterValue = value;
    return reload();
}

bool SubjectList::refresh()
{
    return reload();
}

bool SubjectList::reload()
{
    // The first page is read inside the reset, so views see the new rows at once and a
    // combo box never sees a list that is empty for a moment.
    beginResetModel();
    m_rows.clear();
    m_rows.squeeze();
    m_lastRowid = 0;
    m_atEnd = false;
    m_lastError.clear();
    const bool ok = readPage(m_rows, pageSize);
    endResetModel();
    return ok;
}

bool SubjectList::readPage(QVector<Row>& into, int limit)
{
    QString error;
    QSqlDatabase db = Database::connection(m_filePath, &error);
    sqlite3* handle = db.isOpen() ? Database::nativeHandle(db) : nullptr;
    if (!handle) {
        m_atEnd = true;
        m_lastError = error.isEmpty() ? QStringLiteral("No connection to %1").arg(m_filePath) : error;
        return false;
    }
    // The rows are stepped with SQLite's own calls on the shared connection: a long list is
    // read cell by cell, and Qt's SQL layer would wrap every cell in a variant first.
    QString sql = QStringLiteral("SELECT rowid, Code, FName, LName, \"Group\" FROM IDE WHERE ");
    if (!m_filterField.isEmpty())
        sql += Database::quoted(m_filterField) + QStringLiteral(" = ? AND ");
    sql += QStringLiteral("rowid > ? ORDER BY rowid LIMIT ?");
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        m_atEnd = true;
        m_lastError = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(statement);
        return false;
    }
    int parameter = 1;
    const QByteArray filterValue = m_filterValue.toUtf8();
    if (!m_filterField.isEmpty())
        sqlite3_bind_text(statement, parameter++, filterValue.constData(), int(filterValue.size()),
                          SQLITE_STATIC);
    sqlite3_bind_int64(statement, parameter++, m_lastRowid);
    sqlite3_bind_int(statement, parameter++, limit);
    int read = 0;
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        m_lastRowid = sqlite3_column_int64(statement, 0);
        // Each cell's text first, then its length (SQLite's safe order); a cell's text stays
        // valid while the other cells of the row are read.
        const char* texts[ColumnCount];
        Row row;
        int size = 0;
        for (int column = 0; column < ColumnCount; ++column) {
            texts[column] = reinterpret_cast<const char*>(sqlite3_column_text(statement, column + 1));
            row.ends[column] = size += sqlite3_column_bytes(statement, column + 1);
        }
        row.cells.resize(size);
        for (int column = 0; column < ColumnCount; ++column) {
            const int start = column == 0 ? 0 : row.ends[column - 1];
            if (texts[column])
                memcpy(row.cells.data() + start, texts[column], size_t(row.ends[column] - start));
        }
        into.append(std::move(row));
        ++read;
    }
    if (result != SQLITE_DONE) {
        m_atEnd = true;
        m_lastError = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(statement);
        return false;
    }
    sqlite3_finalize(statement);
    if (read < limit)
        m_atEnd = true;
    return true;
}

int SubjectList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SubjectList::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SubjectList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= ColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_rows.at(index.row()).text(index.column());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}

QVariant SubjectList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case CodeColumn:
        return FrmCodeTexts::columnCode();
    case FNameColumn:
        return FrmCodeTexts::columnFName();
    case LNameColumn:
        return FrmCodeTexts::columnLName();
    case GroupColumn:
        return FrmCodeTexts::columnGroup();
    default:
        return QVariant();
    }
}

bool SubjectList::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_atEnd;
}

void SubjectList::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || m_atEnd)
        return;
    // Each page as long as the rows read so far (up to a bound): scrolling through a long
    // table takes a few dozen reads and grid updates, not one for every 256 rows.
    const int limit = qBound(int(pageSize), int(m_rows.size()), int(maxPageSize));
    QVector<Row> page;
    page.reserve(limit);
    if (!readPage(page, limit) || page.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + page.size() - 1));
    std::move(page.begin(), page.end(), std::back_inserter(m_rows));
    endInsertRows();
}
