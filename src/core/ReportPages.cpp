/*
 * Turns a Document into pages of placed items. nextPage fills one page at a time from the
 * Paginator's State, and placeSection copies a band's items onto it, shifted to page coordinates.
 * For a detail row, placeSection first fills Field texts and runs the format hook. paginate calls
 * nextPage until it returns false, and Page's lookups read the placed items back. All progress
 * lives in State, so restoring a saved State lays the same page out again.
 */
#include "ReportPages.h"

namespace Report {

QList<const PlacedItem*> Page::find(const QString& section, const QString& control) const
{
    QList<const PlacedItem*> found;
    for (const PlacedItem& placed : items)
        if (placed.section.compare(section, Qt::CaseInsensitive) == 0
            && placed.item.name.compare(control, Qt::CaseInsensitive) == 0)
            found << &placed;
    return found;
}

QStringList Page::texts(const QString& section, const QString& control) const
{
    QStringList out;
    for (const PlacedItem* placed : find(section, control))
        out << placed->item.text;
    return out;
}

QList<QStringList> Page::detailRows() const
{
    QList<QStringList> rows;
    // Rows are runs of equal rowIndex: a new row starts each time the index changes, so Field
    // items of rows 3, 3, 4 give two rows. Items outside the detail (-1) and other kinds are
    // skipped.
    int current = -1;
    for (const PlacedItem& placed : items) {
        if (placed.rowIndex < 0 || placed.item.kind != ItemKind::Field)
            continue;
        if (placed.rowIndex != current) {
            rows.append(QStringList());
            current = placed.rowIndex;
        }
        rows.last() << placed.item.text;
    }
    return rows;
}

Paginator::Paginator(const Document& document) : m_document(document) {}

void Paginator::placeSection(Page* page, const Section& section, int top, int rowIndex,
                             const QVariantMap* row)
{
    const int left = m_document.layout.page.left;
    QHash<QString, QString> texts;
    if (row) {
        // Texts are keyed by item name so the hook's setText can replace them. The counter the
        // hook sees is the one in State, so its value carries over from row to row and page to
        // page.
        for (const Item& item : section.items)
            if (item.kind == ItemKind::Field)
                texts.insert(item.name, row->value(item.field).toString());
        if (m_document.formatHook) {
            DetailFormat format;
            format.rowIndex = rowIndex;
            format.row = row;
            format.texts = &texts;
            format.counter = &m_state.counter;
            m_document.formatHook(format);
        }
    }
    for (const Item& item : section.items) {
        PlacedItem placed;
        placed.section = section.name;
        placed.item = item;
        // Band-relative twips become page twips: an item at (100, 50) in a band placed at top
        // 2000, with left margin 1196, lands at (1296, 2050).
        placed.item.rect.translate(left, top);
        placed.rowIndex = rowIndex;
        if (item.kind == ItemKind::Field)
            placed.item.text = texts.value(item.name);
        page->items.append(placed);
    }
}

bool Paginator::nextPage(Page* page)
{
    if (m_state.finished)
        return false;
    const Layout& layout = m_document.layout;
    const RowSource& rows = *m_document.rows;
    const int rowCount = rows.rowCount();

    *page = Page();
    page->number = ++m_state.pageNumber;
    page->width = layout.page.width;
    page->height = layout.page.height;

    int y = layout.page.top;
    // Detail rows and a report footer must end at or above this line, and the page footer starts
    // on it. With the default page and a 500-twip page footer, 16838 - 720 - 500 gives 15618.
    const int limit = layout.page.height - layout.page.bottom - layout.pageFooter.height;
    if (!m_state.headerDone) {
        placeSection(page, layout.reportHeader, y, -1, nullptr);
        y += layout.reportHeader.height;
        m_state.headerDone = true;
    }
    placeSection(page, layout.pageHeader, y, -1, nullptr);
    y += layout.pageHeader.height;

    int placedRows = 0;
    while (m_state.nextRow < rowCount) {
        // A row that does not fit goes to the next page, unless the page has none yet.
        if (placedRows > 0 && y + layout.detail.height > limit)
            break;
        const int index = m_state.nextRow++;
        const QVariantMap row = rows.row(index);
        placeSection(page, layout.detail, y, index, &row);
        y += layout.detail.height;
        ++placedRows;
        if (layout.detail.newPageAfter)
            break;
    }
    // Reached on the page where the rows run out, or on a later page when the footer did not fit
    // there; with no rows at all, this is the first page.
    if (m_state.nextRow >= rowCount && !m_state.footerDone) {
        // An empty report footer needs no page of its own; a filled one goes below the
        // last row when it fits, else on a page of its own.
        const bool footerEmpty = layout.reportFooter.items.isEmpty();
        const bool pageClosed = placedRows > 0 && layout.detail.newPageAfter;
        if (footerEmpty) {
            m_state.footerDone = true;
        } else if (!pageClosed
                   && (placedRows == 0 || y + layout.reportFooter.height <= limit)) {
            placeSection(page, layout.reportFooter, y, -1, nullptr);
            m_state.footerDone = true;
        }
    }
    placeSection(page, layout.pageFooter, limit, -1, nullptr);
    // The page that sets finished is still returned; only the next call returns false.
    if (m_state.nextRow >= rowCount && m_state.footerDone)
        m_state.finished = true;
    return true;
}

QList<Page> Paginator::paginate(const Document& document)
{
    QList<Page> pages;
    Paginator paginator(document);
    Page page;
    while (paginator.nextPage(&page))
        pages.append(page);
    return pages;
}

} // namespace Report
