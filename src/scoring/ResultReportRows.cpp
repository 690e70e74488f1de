/*
 * Serves the rows of a filtered result table from the store when the report asks for them. The
 * constructor only counts the matching subjects. row() maps an index to a 256-row page, and
 * loadPage() reads that page. To reach a page it has not seen, loadPage() reads each earlier page
 * in turn to learn where the next one starts. Only the page read last is kept in memory.
 */
#include "ResultReportRows.h"

#include "ScoringLayouts.h"
#include "Store.h"

StreamedTableRows::StreamedTableRows(Store& store, const SubjectFilter& filter)
    : m_store(store), m_filter(filter)
{
    // Counted in pages of the same read, which the store keeps short.
    qint64 after = 0;
    int read = 0;
    // Each batch of up to 4096 is counted and then dropped, and a short batch ends the count: 5000
    // subjects give 4096, then 904. A failed read keeps whatever was counted before it.
    do {
        read = 0;
        const StoreError error = m_store.reportPage(
            m_filter, after, 4096, [&read](const Subject&, const Scores&) { ++read; }, &after);
        if (error.failed())
            return;
        m_count += read;
    } while (read == 4096);
}

QVariantMap StreamedTableRows::tableRow(const Subject& subject, const Scores& scores)
{
    using namespace ScoringLayouts;
    QVariantMap row{{TableField::code, subject.code},
                    {TableField::group, subject.group},
                    {TableField::age, subject.age},
                    {TableField::sex, subject.sex},
                    {TableField::maritalStatus, subject.maritalStatus},
                    {TableField::education, subject.education}};
    for (int i = 0; i < int(scores.sums.size()); ++i)
        row.insert(TableField::score(i), scores.sums[i]);
    return row;
}

bool StreamedTableRows::loadPage(int page) const
{
    // Pages are found from the last one whose start is known, one after the other.
    for (int next = int(m_pageAfter.size()) - 1; next < page; ++next) {
        if (m_loadedPage != next && !loadPage(next))
            return false;
        if (m_rows.size() < pageRows)
            return false; // the store ended early (subjects deleted since the count)
    }
    qint64 last = m_pageAfter.at(page);
    QList<QVariantMap> rows;
    const StoreError error = m_store.reportPage(
        m_filter, last, pageRows,
        [&rows](const Subject& subject, const Scores& scores) {
            rows.append(tableRow(subject, scores));
        },
        &last);
    if (error.failed())
        return false;
    m_rows = std::move(rows);
    m_loadedPage = page;
    // Only a full page that is the last one known tells where a following page begins.
    if (page + 1 == m_pageAfter.size() && m_rows.size() == pageRows)
        m_pageAfter.append(last);
    return true;
}

QVariantMap StreamedTableRows::row(int index) const
{
    if (index < 0 || index >= m_count)
        return QVariantMap();
    // Index 600 falls in page 2 at row 88. A page shortened by deletions gives an empty map for
    // its missing rows.
    const int page = index / pageRows;
    if (page != m_loadedPage && !loadPage(page))
        return QVariantMap();
    return m_rows.value(index % pageRows);
}
