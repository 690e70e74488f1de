#include "SubjectList.h"

#include "FrmCodeTexts.h"
#include "Store.h"

#include <algorithm>
#include <cstring>
#include <iterator>

SubjectList::SubjectList(Store& store, QObject* parent)
    : QAbstractTableModel(parent)
    , m_store(store)
{
}

bool SubjectList::reread()
{
    m_filter = SubjectFilter::everyone();
    return reload();
}

bool SubjectList::setFilter(SubjectField field, const QString& value)
{
    m_filter = SubjectFilter::by(field, value);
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
    m_position = 0;
    m_atEnd = false;
    m_lastError = StoreError::none();
    const bool ok = readPage(m_rows, pageSize);
    endResetModel();
    return ok;
}

bool SubjectList::readPage(QVector<Row>& into, int limit)
{
    int read = 0;
    m_lastError = m_store.directoryPage(
        m_filter, m_position, limit,
        [&](const DirectoryRow& cells) {
            // The four cells side by side in one block, their ends noted.
            Row row;
            int size = 0;
            for (int column = 0; column < ColumnCount; ++column)
                row.ends[column] = size += int(cells.cells[column].size());
            row.cells.resize(size);
            char* out = row.cells.data();
            for (const QByteArrayView cell : cells.cells) {
                if (!cell.isEmpty())
                    memcpy(out, cell.data(), size_t(cell.size()));
                out += cell.size();
            }
            into.append(std::move(row));
            ++read;
        },
        &m_position);
    if (m_lastError.failed() || read < limit)
        m_atEnd = true;
    return !m_lastError.failed();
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
