// Paginates and writes the result table of 10,000 subjects to PDF through the report engine,
// and draws the same number of pages directly with QPainter into a PDF (the floor), in one
// run. Prints the time ratio (goal: at most 2) and the peak memory each step added.
#include "PersianFonts.h"
#include "ReportRenderer.h"
#include "ResultReports.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QList<QVariantMap> subjects(int count)
{
    QList<QVariantMap> rows;
    rows.reserve(count);
    const QStringList groups = {"A", "B", "C", "D", "E", "F", "G"};
    for (int i = 1; i <= count; ++i)
        rows.append({{"Code", QString::number(i)}, {"Group", groups.at(i % 7)},
                     {"Sen", QString::number(18 + i % 50)},
                     {"Jens", i % 2 ? QStringLiteral("زن") : QStringLiteral("مرد")},
                     {"Taahol", i % 3 ? QStringLiteral("مجرد") : QStringLiteral("متأهل")},
                     {"Tahsil", QStringLiteral("کارشناسي ارشد")},
                     {"eshgh", QString::number(9 + i % 55)}, {"tajrobeh", QString::number(6 + i % 37)},
                     {"eedealnegari", QString::number(6 + i % 37)},
                     {"motazad", QString::number(4 + i % 25)}, {"asanbini", QString::number(3 + i % 19)},
                     {"khoshbavari", QString::number(3 + i % 19)}});
    return rows;
}

// The floor: a full page's items drawn with plain QPainter calls, page after page.
void drawFloor(const Report::Page& page, int pageCount, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(page.width / 20.0, page.height / 20.0),
                                               QPageSize::Point),
                                     QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    const double scale = writer.logicalDpiX() / 1440.0;
    for (int n = 0; n < pageCount; ++n) {
        if (n > 0)
            writer.newPage();
        for (const Report::PlacedItem& placed : page.items) {
            const Report::Item& item = placed.item;
            const QRectF rect(item.rect.left() * scale, item.rect.top() * scale,
                              item.rect.width() * scale, item.rect.height() * scale);
            switch (item.kind) {
            case Report::ItemKind::Rect:
                painter.fillRect(rect, item.fill);
                break;
            case Report::ItemKind::Line:
                painter.drawLine(rect.topLeft(), rect.bottomRight());
                break;
            case Report::ItemKind::Picture:
                break;
            default: {
                QFont font(item.font.family);
                font.setPointSizeF(item.font.pointSize);
                font.setBold(item.font.bold);
                painter.setFont(font);
                painter.drawText(rect, int(item.alignment) | Qt::TextWordWrap, item.text);
            }
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PersianFonts::install();
    const int count = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000;
    QTemporaryDir dir;

    const QString name = QStringLiteral("مرکز مشاوره");
    Report::Document document =
        ResultReports::tableDocument(subjects(count), &name, QStringLiteral("تهران"), QImage());
    Report::Paginator paginator(document);
    Report::Page first, full;
    paginator.nextPage(&first);
    paginator.nextPage(&full);

    // Warm up fonts and the PDF writer on a few pages of each kind.
    drawFloor(full, 3, dir.filePath("warm-floor.pdf"));
    Report::writePdf(ResultReports::tableDocument(subjects(100), &name, QString(), QImage()),
                     dir.filePath("warm.pdf"));

    // Laying out every page without drawing (what the preview does when it opens).
    QElapsedTimer layoutTimer;
    layoutTimer.start();
    Report::Paginator walker(document);
    Report::Page scratch;
    while (walker.nextPage(&scratch)) {
    }
    const double layoutOnly = layoutTimer.nsecsElapsed() / 1e6;

    const long before = peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    int pages = 0;
    Report::writePdf(document, dir.filePath("table.pdf"), nullptr, &pages);
    const double ours = timer.nsecsElapsed() / 1e6;
    const long afterOurs = peakKilobytes();

    timer.restart();
    drawFloor(full, pages, dir.filePath("floor.pdf"));
    const double floor = timer.nsecsElapsed() / 1e6;
    const long afterFloor = peakKilobytes();

    std::printf("subjects %d, pages %d\n", count, pages);
    std::printf("report engine (paginate + PDF): %.0f ms\n", ours);
    std::printf("floor (QPainter drawText, PDF): %.0f ms\n", floor);
    std::printf("pagination alone (preview opening): %.0f ms\n", layoutOnly);
    std::printf("ratio %.2f (goal <= 2.00) %s\n", ours / floor, ours / floor <= 2.0 ? "ok" : "OVER");
    std::printf("peak memory added: report %ld KiB, floor %ld KiB (rows held: %d)\n",
                afterOurs - before, afterFloor - afterOurs, count);
    return 0;
}
