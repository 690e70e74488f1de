#include "ReportRenderer.h"

#include "PictureFit.h"
#include "PublishedFile.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

namespace Report {

namespace {

QFont makeFont(const Font& style, double scale)
{
    QFont font(style.family);
    font.setPointSizeF(style.pointSize * scale);
    font.setBold(style.bold);
    return font;
}

// The smallest size a text is set in to fit its box (a text set smaller still keeps its own).
constexpr double floorPointSize = 7.0;
// Room for rounding between laying out and drawing, in device units.
constexpr double slack = 0.5;

// One line of a laid-out text: where it starts in the text and how far it reaches.
struct LineSpan
{
    int start = 0;
    int length = 0;
};

// Draws one line of text on its own, aligned in the box's width, at height y of the box.
void drawLine(QPainter& painter, const QString& text, const QFont& font, const QTextOption& option,
              const QPointF& origin, double width, double y)
{
    QTextLayout single(text, font, painter.device());
    QTextOption one = option;
    one.setWrapMode(QTextOption::NoWrap);
    single.setTextOption(one);
    single.beginLayout();
    QTextLine line = single.createLine();
    if (line.isValid()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
    }
    single.endLayout();
    for (const QGlyphRun& run : line.glyphRuns())
        painter.drawGlyphRun(origin, run);
}

// Draws a label's or field's text inside its box. Text that does not fit is set smaller, down
// to 7 pt; what still does not fit is cut at its end with an ellipsis. Nothing is drawn
// outside the box, so a long value never runs into the cells beside it.
void drawText(QPainter& painter, const Item& item, const QRectF& rect, double fontScale)
{
    if (item.text.isEmpty())
        return;
    QTextOption option;
    option.setAlignment((item.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute);
    option.setTextDirection(item.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(item.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    const double floorFactor = qMin(1.0, floorPointSize / item.font.pointSize);
    auto fontAt = [&](double factor) {
        return QFont(makeFont(item.font, fontScale * factor), painter.device());
    };

    QTextLayout layout(item.text, fontAt(1.0), painter.device());
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    // Lays the text out in the box's width; true when every line fits its width and all
    // lines fit its height.
    auto layOut = [&layout, &rect] {
        layout.beginLayout();
        double height = 0;
        bool fits = true;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(rect.width());
            line.setPosition(QPointF(0, height));
            height += line.height();
            fits = fits && line.naturalTextWidth() <= rect.width() + slack;
        }
        layout.endLayout();
        return fits && height <= rect.height() + slack;
    };
    double factor = 1.0;
    bool fits = layOut();
    while (!fits && factor > floorFactor) {
        factor = qMax(floorFactor, factor - 0.05);
        layout.setFont(fontAt(factor));
        fits = layOut();
    }

    // The lines that fit the box's height (the first always), each cut to the box's width;
    // the last one shown carries the rest of the text.
    QList<LineSpan> spans;
    double height = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (i > 0 && line.y() + line.height() > rect.height() + slack)
            break;
        spans << LineSpan{line.textStart(), line.textLength()};
        height = line.y() + line.height();
    }
    if (spans.size() < layout.lineCount())
        spans.last().length = int(item.text.size()) - spans.last().start;

    double dy = 0;
    if (item.alignment & Qt::AlignVCenter)
        dy = qMax(0.0, (rect.height() - height) / 2);
    else if (item.alignment & Qt::AlignBottom)
        dy = qMax(0.0, rect.height() - height);
    painter.setPen(item.color);
    const QPointF origin = rect.topLeft() + QPointF(0, dy);
    if (fits) {
        for (int i = 0; i < spans.size(); ++i)
            for (const QGlyphRun& run : layout.lineAt(i).glyphRuns())
                painter.drawGlyphRun(origin, run);
        return;
    }
    const QFont font = layout.font();
    const QFontMetricsF metrics(font, painter.device());
    for (int i = 0; i < spans.size(); ++i) {
        const QString part = item.text.mid(spans[i].start, spans[i].length).trimmed();
        const QString shown = metrics.horizontalAdvance(part) <= rect.width() - slack
                                  ? part
                                  : metrics.elidedText(part, Qt::ElideRight, rect.width() - 2 * slack);
        drawLine(painter, shown, font, option, origin, rect.width(), layout.lineAt(i).y());
    }
}

} // namespace

void renderPage(QPainter& painter, const Page& page, double unitsPerTwip)
{
    QPaintDevice* device = painter.device();
    const double dpi = device ? device->logicalDpiY() : 96.0;
    if (unitsPerTwip <= 0)
        unitsPerTwip = (device ? device->logicalDpiX() : 96.0) / 1440.0;
    // Fonts are given in points at the device's resolution; a different scale (a zoomed
    // preview) grows them in step with the geometry.
    const double fontScale = unitsPerTwip * 1440.0 / dpi;
    auto map = [unitsPerTwip](const QRect& r) {
        return QRectF(r.left() * unitsPerTwip, r.top() * unitsPerTwip, r.width() * unitsPerTwip,
                      r.height() * unitsPerTwip);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const PlacedItem& placed : page.items) {
        const Item& item = placed.item;
        const QRectF rect = map(item.rect);
        switch (item.kind) {
        case ItemKind::Rect:
            painter.fillRect(rect, item.fill.isValid() ? item.fill : item.color);
            break;
        case ItemKind::Line: {
            QPen pen(item.color);
            pen.setWidthF(qMax(1.0, 15 * unitsPerTwip));
            painter.setPen(pen);
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        }
        case ItemKind::Picture:
            if (!item.picture.isNull()) {
                painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                painter.drawImage(item.keepProportions
                                      ? fittedRect(QSizeF(item.picture.size()), rect)
                                      : rect,
                                  item.picture);
            }
            break;
        case ItemKind::Label:
        case ItemKind::Field:
            drawText(painter, item, rect, fontScale);
            break;
        }
    }
    painter.restore();
}

int renderDocument(const Document& document, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return -1;
    Paginator paginator(document);
    Page page;
    int count = 0;
    while (paginator.nextPage(&page)) {
        if (count > 0)
            device.newPage();
        renderPage(painter, page);
        ++count;
    }
    painter.end();
    return count;
}

QPageLayout pageLayoutOf(const Document& document)
{
    const PageSetup& setup = document.layout.page;
    const QPageSize size(QSizeF(setup.width / 20.0, setup.height / 20.0), QPageSize::Point,
                         QString(), QPageSize::FuzzyOrientationMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

namespace {

// The PDF writer ignores what its device answers, and a file's own buffer would hide a full
// disk until it is too late to notice: the writes are gathered here in blocks, each block goes
// straight to the file, and any block that does not land whole is remembered.
class WholeWrites : public QIODevice
{
public:
    explicit WholeWrites(PublishedFile& file) : m_file(file) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }
    // Writes what is gathered; false when any block did not land whole.
    bool finish()
    {
        writeBlock();
        return !m_failed;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        m_block.append(data, length);
        if (m_block.size() >= blockSize)
            writeBlock();
        return length;
    }

private:
    static constexpr int blockSize = 256 * 1024;
    void writeBlock()
    {
        if (!m_block.isEmpty() && !m_file.write(m_block))
            m_failed = true;
        m_block.clear();
    }

    PublishedFile& m_file;
    QByteArray m_block;
    bool m_failed = false;
};

} // namespace

bool writePdf(const Document& document, const QString& path, QString* error, int* pageCount)
{
    // Published whole: a failed render or a full disk never leaves a broken file where an
    // earlier one stood.
    PublishedFile file(path);
    if (!file.open()) {
        if (error)
            *error = file.errorText();
        return false;
    }
    WholeWrites device(file);
    int pages = -1;
    {
        QPdfWriter writer(&device);
        writer.setResolution(1200);
        writer.setPageLayout(pageLayoutOf(document));
        writer.setTitle(document.layout.name);
        pages = renderDocument(document, writer);
    }
    if (pageCount)
        *pageCount = pages;
    const bool whole = device.finish();
    const QString notWritten = QStringLiteral("فایل PDF نوشته نشد.");
    if (pages < 0 && whole) {
        if (error)
            *error = notWritten;
        return false;
    }
    if (!whole || !file.publish()) {
        if (error)
            *error = notWritten + QLatin1Char('\n') + file.errorText();
        return false;
    }
    return true;
}

} // namespace Report
