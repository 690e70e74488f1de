#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>

// The directory's list of subjects: code, first name, last name and group of the IDE rows,
// in stored order, optionally narrowed to the rows whose field equals a value.
// Rows are read page by page as a view asks for them (canFetchMore/fetchMore), so opening
// the list costs one short query whatever the size of the table. Each page is its own
// short, finished query keyed on the last rowid read: no statement stays open between pages.
class SubjectList : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { CodeColumn, FNameColumn, LNameColumn, GroupColumn, ColumnCount };
    static constexpr int pageSize = 256;   // the first page
    static constexpr int maxPageSize = 8192; // pages grow to this

    explicit SubjectList(const QString& filePath, QObject* parent = nullptr);

    // Every row, no filter; the first page is read at once.
    bool reread();
    // Only the rows whose field (Code, FName, LName or Group, any letter case) equals the
    // value, compared as text; the value is bound, never spliced into the query text.
    // A new filter replaces the previous one.
    bool setFilter(const QString& field, const QString& value);
    // Reads the rows again under the filter in force.
    bool refresh();

    bool isFiltered() const { return !m_filterField.isEmpty(); }
    QString filterField() const { return m_filterField; }
    QString filterValue() const { return m_filterValue; }
    QString lastError() const { return m_lastError; }
    // The text of one cell of a row already read.
    QString text(int row, Column column) const { return m_rows.at(row).text(column); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;

    // The field name a column shows.
    static QString fieldOf(Column column);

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
    // Reads up to `limit` rows after the last rowid read into `into`; false on a database error.
    bool readPage(QVector<Row>& into, int limit);
    bool reload();

    QString m_filePath;
    QString m_filterField; // empty: no filter
    QString m_filterValue;
    QVector<Row> m_rows;
    qint64 m_lastRowid = 0;
    bool m_atEnd = true;
    QString m_lastError;
};
