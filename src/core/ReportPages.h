#pragma once

#include "ReportLayout.h"

#include <QList>
#include <QRect>
#include <QString>

namespace Report {

// One item as it lands on a page: its band, its place on the page (twips from the paper's
// top-left corner) and the text it prints.
struct PlacedItem
{
    QString section;
    Item item; // item.rect is the place on the page; item.text the text printed
    int rowIndex = -1; // detail row it belongs to, -1 outside the detail
};

struct Page
{
    int number = 0; // 1-based
    int width = 0;
    int height = 0;
    QList<PlacedItem> items;

    // The items of one control on this page, in placing order.
    QList<const PlacedItem*> find(const QString& section, const QString& control) const;
    // The texts printed by one control on this page, in placing order.
    QStringList texts(const QString& section, const QString& control) const;
    // The detail rows on this page: each row's texts of Field items, in layout order.
    QList<QStringList> detailRows() const;
};

// Lays out a document page by page; only the current page is held. The state before any
// page can be saved and restored, so a page can be laid out again on demand.
class Paginator
{
public:
    struct State
    {
        int nextRow = 0;
        int pageNumber = 0;
        qint32 counter = 0;
        bool headerDone = false;
        bool footerDone = false;
        bool finished = false;
    };

    explicit Paginator(const Document& document);

    // Lays out the next page into *page; false when every page has been laid out.
    bool nextPage(Page* page);
    State state() const { return m_state; }
    void restore(const State& state) { m_state = state; }

    // Every page at once (for tests and small reports).
    static QList<Page> paginate(const Document& document);

private:
    void placeSection(Page* page, const Section& section, int top, int rowIndex,
                      const QVariantMap* row);

    const Document& m_document;
    State m_state;
};

} // namespace Report
