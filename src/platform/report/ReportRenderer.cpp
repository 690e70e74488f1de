#include "ReportRenderer.h"

#include "PublishedFile.h"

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

void drawText(QPainter& painter, const Item& item, const QRectF& rect, double fontScale)
{
    if (item.text.isEmpty())
        return;
    QTextLayout layout(item.text, makeFont(item.font, fontScale), painter.device());
    QTextOption option;
    option.setAlignment((item.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute);
    option.setTextDirection(item.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(item.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    auto layOut = [&layout, &rect] {
        layout.beginLayout();
        double height = 0;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(rect.width());
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        return height;
    };
    double y = layOut();
    // Wrapped text taller than its box is set smaller (down to 60%) rather than cut off:
    // the substituted fonts run taller and wider than the ones the layouts were made for.
    for (double factor = 0.9; y > rect.height() * 1.05 && layout.lineCount() > 1 && factor > 0.55;
         factor -= 0.1) {
        layout.setFont(QFont(makeFont(item.font, fontScale * factor), painter.device()));
        y = layOut();
    }
    double dy = 0;
    if (item.alignment & Qt::AlignVCenter)
        dy = qMax(0.0, (rect.height() - y) / 2);
    else if (item.alignment & Qt::AlignBottom)
        dy = qMax(0.0, rect.height() - y);
    painter.setPen(item.color);
    const QPointF origin = rect.topLeft() + QPointF(0, dy);
    // Lines that start below the box are cut off, as a label clips its text; the first
    // line is always drawn.
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (i > 0 && line.y() + dy >= rect.height() - 0.5)
            break;
        for (const QGlyphRun& run : line.glyphRuns())
            painter.drawGlyphRun(origin, run);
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
                painter.drawImage(rect, item.picture);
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
    if (pages < 0 && whole) {
        if (error)
            *error = QStringLiteral("فایل PDF نوشته نشد.");
        return false;
    }
    if (!whole || !file.publish()) {
        if (error)
            *error = QStringLiteral("فایل PDF نوشته نشد.") + QLatin1Char('\n') + file.errorText();
        return false;
    }
    return true;
}

} // namespace Report
