#include "ResultReportRows.h"

#include "RecordView.h"

StreamedTableRows::StreamedTableRows(const QString& mainDatabase, const QString& filterField,
                                     const QString& filterValue)
    : m_view(std::make_unique<RecordView>(mainDatabase, QStringLiteral("IDE")))
{
    if (!m_view->open())
        return;
    if (!filterField.isEmpty() && !m_view->setFilter(filterField, filterValue))
        return;
    m_count = m_view->rowCount();
}

StreamedTableRows::~StreamedTableRows() = default;

bool StreamedTableRows::loadPage(int page) const
{
    // Pages are found from the last one whose start is known, one after the other.
    for (int next = int(m_pageAfter.size()) - 1; next < page; ++next) {
        if (m_loadedPage != next && !loadPage(next))
            return false;
        if (m_rows.size() < pageRows)
            return false; // the table ended early (rows deleted since the count)
    }
    qint64 last = m_pageAfter.at(page);
    m_rows = m_view->rowsAfter(last, pageRows, &last);
    m_loadedPage = page;
    if (page + 1 == m_pageAfter.size() && m_rows.size() == pageRows)
        m_pageAfter.append(last);
    return true;
}

QVariantMap StreamedTableRows::row(int index) const
{
    if (index < 0 || index >= m_count)
        return QVariantMap();
    const int page = index / pageRows;
    if (page != m_loadedPage && !loadPage(page))
        return QVariantMap();
    return m_rows.value(index % pageRows);
}
