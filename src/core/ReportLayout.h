#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

// A banded report: report header, page header, detail, page footer and report footer, each
// a band of items placed in twips from the left and top edge of the band.
namespace Report {

enum class ItemKind {
    Label,   // fixed text (its caption), may be replaced before showing
    Field,   // text taken from a field of the current row (detail band)
    Line,    // a line from the rect's top-left to its bottom-right (horizontal or vertical)
    Rect,    // a filled rectangle
    Picture  // a picture scaled to its rect (see keepProportions); nothing when none is set
};

struct Font
{
    QString family = QStringLiteral("B Nazanin");
    double pointSize = 9.75;
    bool bold = true;
};

struct Item
{
    ItemKind kind = ItemKind::Label;
    QString name;
    QRect rect; // twips, relative to the band
    QString text; // caption of a label
    QString field; // bound field of a text box
    Font font;
    // Literal alignment: Qt::AlignLeft means the left edge whatever the text direction.
    Qt::Alignment alignment = Qt::AlignHCenter | Qt::AlignTop;
    QColor color = Qt::black; // text or line colour
    QColor fill;              // fill of a Rect
    QImage picture;
    // A picture: fitted inside its rect, centred, its proportions kept (a logo); otherwise
    // stretched over the whole rect (a background).
    bool keepProportions = false;
    bool wordWrap = true;
};

struct Section
{
    explicit Section(const QString& sectionName = QString()) : name(sectionName) {}
    QString name;
    int height = 0; // twips
    bool newPageAfter = false; // each printing of the band ends its page
    QList<Item> items;

    Item* item(const QString& name);
    const Item* item(const QString& name) const;
};

// Page size and margins in twips; the body is placed at the left margin.
struct PageSetup
{
    int width = 11906;  // A4 portrait
    int height = 16838;
    int left = 1196;
    int top = 720;
    int bottom = 720;
};

// What a detail format hook sees and may change before one row is printed.
struct DetailFormat
{
    int rowIndex = 0;
    const QVariantMap* row = nullptr;
    QHash<QString, QString>* texts = nullptr; // control name -> text about to be printed
    qint32* counter = nullptr; // report counter, 0 when the report starts
    void setText(const QString& control, const QString& text) { (*texts)[control] = text; }
};

using FormatHook = std::function<void(DetailFormat&)>;

// The rows a report prints, read by index.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual QVariantMap row(int index) const = 0;
};

class ListRowSource : public RowSource
{
public:
    explicit ListRowSource(QList<QVariantMap> rows) : m_rows(std::move(rows)) {}
    int rowCount() const override { return int(m_rows.size()); }
    QVariantMap row(int index) const override { return m_rows.at(index); }

private:
    QList<QVariantMap> m_rows;
};

class Layout
{
public:
    explicit Layout(const QString& name = QString());

    QString name;
    PageSetup page;
    Section reportHeader{QStringLiteral("Section4")};
    Section pageHeader{QStringLiteral("Section2")};
    Section detail{QStringLiteral("Section1")};
    Section pageFooter{QStringLiteral("Section3")};
    Section reportFooter{QStringLiteral("Section5")};

    Section* section(const QString& name);
    const Section* section(const QString& name) const;
    Item* item(const QString& section, const QString& control);

    // Before showing: false when the section or control does not exist.
    bool setCaption(const QString& section, const QString& control, const QString& text);
    bool setPicture(const QString& section, const QString& control, const QImage& picture);
};

// A layout with its rows and format hook: everything needed to lay out its pages.
struct Document
{
    Layout layout;
    std::shared_ptr<RowSource> rows = std::make_shared<ListRowSource>(QList<QVariantMap>());
    FormatHook formatHook;
    // What the preview window calls the report, and the name (without ".pdf") it proposes
    // when the report is saved as PDF; empty: the layout's name.
    QString title;
    QString fileName;
};

} // namespace Report
