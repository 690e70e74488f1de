// The result table of every subject, read from a real main database, laid out and written to
// PDF through the report engine, against the floor: the same number of full pages drawn with
// plain QPainter calls into a PDF. Each side runs in a fresh process, so that its peak memory
// is its own; the sides alternate. Measured with 1,000 and with 40,000 subjects.
// Goals: the engine within 2 times the floor; its peak memory with 40,000 subjects within
// 10 MB of that with 1,000 (the rows are read a page at a time, never all at once). For
// comparison, the same table with every row loaded before the pages are written.
//
//   bench_report_table [rounds]     (default 3)
#include "AppContext.h"
#include "BenchSubjects.h"
#include "Median.h"
#include "PersianFonts.h"
#include "ReportRenderer.h"
#include "ResultReportRows.h"
#include "ResultReports.h"
#include "ScriptedDesktopServices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A full page of the table (the second page of a table long enough to fill it).
Report::Page fullPage()
{
    QList<QVariantMap> rows;
    Subject subject;
    subject.group = QStringLiteral("A");
    subject.age = QStringLiteral("30");
    subject.sex = QStringLiteral("زن");
    subject.maritalStatus = QStringLiteral("مجرد");
    subject.education = QStringLiteral("کارشناسي ارشد");
    Scores scores;
    scores.sums = {"40", "20", "20", "15", "10", "10"};
    for (int i = 1; i <= 100; ++i) {
        subject.code = QString::number(i);
        rows.append(StreamedTableRows::tableRow(subject, scores));
    }
    const QString name = QStringLiteral("مرکز مشاوره");
    const Report::Document document =
        ResultReports::tableDocument(rows, &name, QStringLiteral("تهران"), QImage());
    Report::Paginator paginator(document);
    Report::Page page;
    paginator.nextPage(&page);
    paginator.nextPage(&page);
    return page;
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

// In a child process: writes the table of the folder's subjects (or the floor's pages) and
// prints the milliseconds and the page count.
int child(const QString& kind, const QString& folder, int pages)
{
    PersianFonts::install();
    // Fonts and the PDF writer warmed on a few pages, as both sides do.
    drawFloor(fullPage(), 3, QDir(folder).filePath("warm.pdf"));
    QElapsedTimer timer;
    timer.start();
    if (kind == QLatin1String("floor")) {
        drawFloor(fullPage(), pages, QDir(folder).filePath("floor.pdf"));
    } else if (kind == QLatin1String("loaded")) {
        ScriptedDesktopServices services;
        AppContext context(services, folder);
        const ResultReports::Letterhead clinic = ResultReports::letterhead(context.store());
        const StreamedTableRows source(context.store(), SubjectFilter::everyone());
        QList<QVariantMap> rows;
        for (int i = 0; i < source.rowCount(); ++i)
            rows << source.row(i);
        if (!Report::writePdf(ResultReports::tableDocument(rows, &clinic.clinic.name,
                                                           clinic.clinic.address, QImage()),
                              QDir(folder).filePath("table.pdf"), nullptr, &pages))
            return 1;
    } else {
        ScriptedDesktopServices services;
        AppContext context(services, folder);
        if (!Report::writePdf(ResultReports::tableFor(context, SubjectFilter::everyone()),
                              QDir(folder).filePath("table.pdf"), nullptr, &pages))
            return 1;
    }
    std::printf("%.1f %d\n", timer.nsecsElapsed() / 1e6, pages);
    return 0;
}

struct Run
{
    double ms = -1;
    int pages = 0;
    long peakKiB = 0;
};

// Runs one child and takes its own peak memory from the kernel.
Run runChild(const QString& self, const QStringList& arguments)
{
    Run run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        std::vector<QByteArray> text{self.toLocal8Bit()};
        for (const QString& argument : arguments)
            text.push_back(argument.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& arg : text)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    char buffer[128] = {};
    const ssize_t got = read(out[0], buffer, sizeof buffer - 1);
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        std::sscanf(buffer, "%lf %d", &run.ms, &run.pages);
    run.peakKiB = usage.ru_maxrss;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 4 && QByteArray(argv[1]) == "--child") {
        QApplication app(argc, argv);
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                     argc > 4 ? atoi(argv[4]) : 0);
    }
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QString self = QCoreApplication::applicationFilePath();
    bool met = true;
    long reportPeak[2] = {0, 0};
    const int sizes[2] = {1000, 40000};
    for (int s = 0; s < 2; ++s) {
        BenchSubjects::Folder folder;
        const QTemporaryDir& dir = folder.dir;
        if (!BenchSubjects::fill(folder.context, sizes[s])) {
            std::fprintf(stderr, "cannot write %d subjects\n", sizes[s]);
            return 1;
        }
        std::vector<double> ours, floor, loaded;
        long ourPeak = 0, floorPeak = 0, loadedPeak = 0;
        int pages = 0;
        for (int round = 0; round < rounds; ++round) {
            const Run report = runChild(self, {"--child", "report", dir.path()});
            const Run plain = runChild(self, {"--child", "floor", dir.path(),
                                              QString::number(report.pages)});
            const Run all = runChild(self, {"--child", "loaded", dir.path()});
            if (report.ms < 0 || plain.ms < 0 || all.ms < 0) {
                std::fprintf(stderr, "a child failed\n");
                return 1;
            }
            ours.push_back(report.ms);
            floor.push_back(plain.ms);
            loaded.push_back(all.ms);
            pages = report.pages;
            ourPeak = std::max(ourPeak, report.peakKiB);
            floorPeak = std::max(floorPeak, plain.peakKiB);
            loadedPeak = std::max(loadedPeak, all.peakKiB);
        }
        const double ratio = median(ours) / median(floor);
        met = met && ratio <= 2.0;
        reportPeak[s] = ourPeak;
        std::printf("%d subjects, %d pages\n", sizes[s], pages);
        std::printf("  report engine, rows read page by page  %7.0f ms  ratio %.2f (goal <= 2.00)"
                    "  peak memory %6ld KiB\n", median(ours), ratio, ourPeak);
        std::printf("  report engine, every row loaded first  %7.0f ms  ratio %.2f"
                    "                  peak memory %6ld KiB\n",
                    median(loaded), median(loaded) / median(floor), loadedPeak);
        std::printf("  floor, QPainter pages                  %7.0f ms"
                    "                              peak memory %6ld KiB\n",
                    median(floor), floorPeak);
    }
    const long growth = reportPeak[1] - reportPeak[0];
    met = met && growth <= 10 * 1024;
    std::printf("report peak memory, 40000 vs 1000 subjects: %+ld KiB (goal: within 10240 KiB)\n",
                growth);
    std::printf("%s\n", met ? "goals met" : "goals NOT met");
    return 0;
}
