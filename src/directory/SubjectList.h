#pragma once

#include "StoreValues.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>

class Store;

// The directory's list of subjects: code, first name, last name and group, in the order they
// were registered, optionally narrowed to the subjects whose field equals a value.
// Rows are read page by page from the store as a view asks for them (canFetchMore/fetchMore),
// so opening the list costs one short read whatever the number of subjects. Each page is its
// own finished read that goes on from the last row read: nothing stays open between pages.
class SubjectList : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { CodeColumn, FNameColumn, LNameColumn, GroupColumn, ColumnCount };
    static constexpr int pageSize = 256;   // the first page
    static constexpr int maxPageSize = 8192; // pages grow to this

    explicit SubjectList(Store& store, QObject* parent = nullptr);

    // Every row, no filter; the first page is read at once.
    bool reread();
    // Only the subjects whose field equals the value, compared as text without regard to
    // letter case. A new filter replaces the previous one.
    bool setFilter(SubjectField field, const QString& value);
    // Reads the rows again under the filter in force.
    bool refresh();

    bool isFiltered() const { return !m_filter.all; }
    SubjectFilter filter() const { return m_filter; }
    // Why the last read failed; no failure while the rows could be read.
    StoreError lastError() const { return m_lastError; }
    // The text of one cell of a row already read.
    QString text(int row, Column column) const { return m_rows.at(row).text(column); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;

private:
    // One row as read: its four cells side by side in one UTF-8 block (one allocation a row
    // instead of four strings), turned into text when a cell is shown.
    struct Row
    {
        QByteArray cells;
        std::array<int, ColumnCount> ends{};
        QString text(int column) const
        {
            const int start = column == 0 ? 0 : ends[column - 1];
            return QString::fromUtf8(cells.constData() + start, ends[column] - start);
        }
    };
    // Reads up to `limit` rows after the last one read into `into`; false when the store
    // failed.
    bool readPage(QVector<Row>& into, int limit);
    bool reload();

    Store& m_store;
    SubjectFilter m_filter;
    QVector<Row> m_rows;
    qint64 m_position = 0; // the store's position of the last row read
    bool m_atEnd = true;
    StoreError m_lastError;
};
