#pragma once

#include "ReportLayout.h"
#include "StoreValues.h"

#include <QList>
#include <QVariantMap>
#include <QVector>

class Store;

// The rows of a result table, read from the store a page at a time as the report asks for
// them, so that a table of any length is printed holding only a few hundred rows. The rows
// are those the store held when the source was made (later additions are not printed); a row
// deleted meanwhile prints empty. Each row holds the fields of ScoringLayouts::TableField.
class StreamedTableRows : public Report::RowSource
{
public:
    // The subjects under the filter. The store must outlive the source.
    StreamedTableRows(Store& store, const SubjectFilter& filter);

    int rowCount() const override { return m_count; }
    QVariantMap row(int index) const override;

    // One subject's row of the table.
    static QVariantMap tableRow(const Subject& subject, const Scores& scores);

    static constexpr int pageRows = 256;

private:
    bool loadPage(int page) const;

    Store& m_store;
    SubjectFilter m_filter;
    int m_count = 0;
    // The position after which each page read so far starts (page 0 starts at 0), so that the
    // preview can go back to any page it has passed.
    mutable QVector<qint64> m_pageAfter{0};
    mutable int m_loadedPage = -1;
    mutable QList<QVariantMap> m_rows;
};
