#include "SubjectList.h"

#include "Database.h"
#include "FrmCodeTexts.h"

#include <QSqlError>
#include <QSqlQuery>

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
    if (!db.isOpen()) {
        m_atEnd = true;
        m_lastError = error;
        return false;
    }
    QString sql = QStringLiteral("SELECT rowid, Code, FName, LName, \"Group\" FROM IDE WHERE ");
    if (!m_filterField.isEmpty())
        sql += Database::quoted(m_filterField) + QStringLiteral(" = ? AND ");
    sql += QStringLiteral("rowid > ? ORDER BY rowid LIMIT ?");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        m_atEnd = true;
        m_lastError = query.lastError().text();
        return false;
    }
    if (!m_filterField.isEmpty())
        query.addBindValue(m_filterValue);
    query.addBindValue(m_lastRowid);
    query.addBindValue(limit);
    if (!query.exec()) {
        m_atEnd = true;
        m_lastError = query.lastError().text();
        return false;
    }
    int read = 0;
    while (query.next()) {
        m_lastRowid = query.value(0).toLongLong();
        into.append(Row{query.value(1).toString(), query.value(2).toString(),
                        query.value(3).toString(), query.value(4).toString()});
        ++read;
    }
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
        return m_rows.at(index.row()).at(index.column());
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
    m_rows.append(page);
    endInsertRows();
}
