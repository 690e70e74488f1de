#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

// A live, optionally filtered row set on one table of one database file, owned by one window.
// Rows come in stored order. The view sees the rows that existed when it was last opened or
// re-read (plus its own inserts); rows other views add later appear after a re-read.
// Edits are pending until commit writes them to the file. Binding controls to fields is the
// widget layer's part (BoundRecordView); this class needs no widgets.
class RecordView : public QObject
{
    Q_OBJECT
public:
    RecordView(const QString& filePath, const QString& table, QObject* owner = nullptr);

    QString filePath() const { return m_filePath; }
    QString table() const { return m_table; }

    // open and re-read: every row, no filter, first row current, pending edits dropped.
    bool open() { return reread(); }
    bool reread();
    // filterText: field='value' (the value between the first quote after '=' and the last
    // quote). The value is bound, never spliced into SQL, and compared as text.
    bool setFilter(const QString& filterText);
    bool setFilter(const QString& field, const QString& value);
    void clearFilter() { reread(); }

    int rowCount() const;
    // rowCount() > 0 without counting: one indexed look-up, whatever the size of the table.
    bool hasRows() const;
    bool isEmpty() const { return !hasCurrent(); }
    bool hasCurrent() const { return m_isNew || m_rowid >= 0; }
    bool isNewRow() const { return m_isNew; }
    qint64 currentRowid() const { return m_rowid; }

    bool moveFirst();
    bool moveLast();
    bool moveNext(); // false (and no current row) past the last row
    bool movePrevious();

    void append();
    // A field the table lacks is remembered, and the next commit fails naming it: a value is
    // never dropped in silence.
    void setField(const QString& field, const QVariant& value);
    QVariant field(const QString& field) const;
    QString text(const QString& field) const { return this->field(field).toString(); }
    bool commit();
    bool deleteCurrent();

    // Every visible row (filter applied), in stored order; each map has the table's fields.
    QList<QVariantMap> rows() const;
    // Up to `limit` visible rows that come after the stored row `afterRowid` (0: from the
    // start), in stored order; *lastRowid gets the stored row of the last one returned. Reads
    // a large table a page at a time without holding it all.
    QList<QVariantMap> rowsAfter(qint64 afterRowid, int limit, qint64* lastRowid) const;

    QString lastError() const { return m_lastError; }
    // SQLite's result code of the last failed operation (see Database::resultCode); 0 when the
    // failure did not come from the database.
    int lastErrorCode() const { return m_lastErrorCode; }
    // The last failure told to the user (see Database::failureReport), after notDone.
    QString failureReport(const QString& notDone) const;

signals:
    // Another row (or none) became current, or the current row was re-read.
    void currentChanged();
    // setField changed the pending value of a field (named as the table spells it).
    void fieldChanged(const QString& field);

protected:
    // The field as the table spells it, or empty text when the table has no such field.
    QString canonicalField(const QString& field) const;
    // Records a user's edit of a field as pending, without announcing it (the edited control
    // already shows it). Ignored with no current row; an unknown field fails the next commit.
    void takeEdit(const QString& field, const QVariant& value);

private:
    QString whereClause(bool withSnapshot = true) const;
    void bindWhere(class QSqlQuery& query) const;
    bool loadRow(const QString& sql, qint64 pivot = -1);
    void clearCurrent();
    bool fail(const QString& message, int code = 0);
    void noteUnknownField(const QString& field);

    QString m_filePath;
    QString m_table;
    QStringList m_columns;
    qint64 m_snapshotMax = 0;
    QString m_filterField;
    QString m_filterValue;
    bool m_filtered = false;
    bool m_filterInvalid = false;

    qint64 m_rowid = -1;
    bool m_isNew = false;
    QVariantMap m_values;  // current row as stored
    QVariantMap m_pending; // edits not yet committed
    QStringList m_unknownFields; // edits of fields the table lacks, refused at commit

    QString m_lastError;
    int m_lastErrorCode = 0;
};
