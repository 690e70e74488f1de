#pragma once

#include "ReportLayout.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <memory>

class RecordView;

// The rows of a result table, read from the database a page at a time as the report asks
// for them, so that a table of any length is printed holding only a few hundred rows. The
// rows are those the table held when the source was made (later additions are not printed);
// a row deleted meanwhile prints empty.
class StreamedTableRows : public Report::RowSource
{
public:
    // The IDE rows whose field equals the value (an empty field: every subject).
    StreamedTableRows(const QString& mainDatabase, const QString& filterField,
                      const QString& filterValue);
    ~StreamedTableRows() override;

    int rowCount() const override { return m_count; }
    QVariantMap row(int index) const override;

    static constexpr int pageRows = 256;

private:
    bool loadPage(int page) const;

    std::unique_ptr<RecordView> m_view;
    int m_count = 0;
    // The stored row after which each page read so far starts (page 0 starts after row 0),
    // so that the preview can go back to any page it has passed.
    mutable QVector<qint64> m_pageAfter{0};
    mutable int m_loadedPage = -1;
    mutable QList<QVariantMap> m_rows;
};
