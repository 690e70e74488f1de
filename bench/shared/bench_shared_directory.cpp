// The subject directory over a shared database of 100,000 subjects: every row read by paging
// through the store (the directory's list, SubjectList, fetching page after page) and by the
// real directory window scrolled to its end, against psql copying the same query's rows to
// /dev/null, interleaved run by run (goal: within 2 times psql). Also the heap the open window
// holds with 1,000 and with 100,000 subjects (goal: no growth with the table), and after
// scrolling to the end.
//
//   bench_shared_directory [runs] [subjects]     (default 7 runs, 100000 subjects)
#include "AppContext.h"
#include "BenchServer.h"
#include "BenchSubjects.h"
#include "DirectoryWindow.h"
#include "Database.h"
#include "FrmCode.h"
#include "Median.h"
#include "ProcessFigures.h"
#include "StoredNames.h"
#include "SubjectList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

// Every row through the store, as the list reads them while a view asks for more.
int pageThrough(Store& store)
{
    SubjectList list(store);
    if (!list.reread())
        return -1;
    while (list.canFetchMore())
        list.fetchMore();
    return list.lastError().failed() ? -1 : list.rowCount();
}

// The rows psql's \copy reported ("COPY n"), -1 when it failed.
int copiedRows(const QString& uri, const QString& query)
{
    QByteArray output;
    if (!BenchPsql::run(uri, {QStringLiteral("--command=\\copy (%1) to /dev/null").arg(query)}, {},
                        &output))
        return -1;
    const int at = output.lastIndexOf("COPY ");
    return at < 0 ? -1 : output.mid(at + 5).trimmed().toInt();
}

struct Heap
{
    qint64 opened = -1;   // held by the open window, first page read
    qint64 scrolled = -1; // held after scrolling to the end
    int rows = 0;
};

Heap windowHeap(const BenchServer& server, int count)
{
    BenchDatabase database(server, QStringLiteral("heap%1").arg(count));
    Heap heap;
    if (!database.fill(count)) {
        std::fprintf(stderr, "%s\n", qPrintable(database.error()));
        return heap;
    }
    SharedFolder shared(database.uri());
    // One window opened and closed first, so one-time allocations (fonts, styles, the
    // connection) are made.
    DirectoryWindow::close(DirectoryWindow::open(shared.context()));
    const size_t before = ProcessFigures::heapInUse();
    FrmCode* window = DirectoryWindow::open(shared.context());
    heap.opened = qint64(ProcessFigures::heapInUse()) - qint64(before);
    heap.rows = DirectoryWindow::scrollToEnd(window);
    heap.scrolled = qint64(ProcessFigures::heapInUse()) - qint64(before);
    DirectoryWindow::close(window);
    shared.context().store().reconnect();
    return heap;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 7;
    const int subjects = argc > 2 ? std::max(1000, atoi(argv[2])) : 100000;
    if (!BenchPsql::available())
        return 1;
    BenchServer server;
    if (!server.ready())
        return 1;
    int listRows = 0, windowRows = 0, psqlRows = 0;
    std::vector<double> ms;
    {
        BenchDatabase database(server, QStringLiteral("directory"));
        if (!database.fill(subjects)) {
            std::fprintf(stderr, "%s\n", qPrintable(database.error()));
            return 1;
        }
        SharedFolder shared(database.uri());
        if (const QString fault = shared.context().store().prepare(); !fault.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(fault));
            return 1;
        }
        using namespace StoredNames;
        // The columns and order of the store's pages, in one query.
        const QString query =
            QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                .arg(Database::quoted(QStringLiteral("Position")),
                     Database::quotedList({subjectFields.at(0), subjectFields.at(1),
                                           subjectFields.at(2), subjectFields.last()}),
                     Database::quoted(StoredNames::subjects));
        // Warm: the server's pages, psql's files, the window's one-time allocations.
        pageThrough(shared.context().store());
        DirectoryWindow::close(DirectoryWindow::open(shared.context()));
        copiedRows(database.uri(), query);
        ms = interleavedMedians(runs, {
            [&] { listRows = pageThrough(shared.context().store()); },
            [&] {
                FrmCode* window = DirectoryWindow::open(shared.context());
                windowRows = DirectoryWindow::scrollToEnd(window);
                DirectoryWindow::close(window);
            },
            [&] { psqlRows = copiedRows(database.uri(), query); },
            [&] { BenchPsql::run(database.uri(), {}); }});
    }
    std::printf("every row of %d subjects, %d runs interleaved (medians):\n", subjects, runs);
    std::printf("  paging through the store (the list)  %8.1f ms   ratio to psql %.2f (goal <= 2) %s\n",
                ms[0], ms[0] / ms[2], ms[0] <= 2 * ms[2] ? "MET" : "NOT MET");
    std::printf("  the window scrolled to its end       %8.1f ms   ratio to psql %.2f (goal <= 2) %s\n",
                ms[1], ms[1] / ms[2], ms[1] <= 2 * ms[2] ? "MET" : "NOT MET");
    std::printf("  psql \\copy (same query) to /dev/null %8.1f ms\n", ms[2]);
    std::printf("  psql start-up alone                  %8.1f ms   (psql without it %.1f ms; "
                "ratios %.2f and %.2f)\n",
                ms[3], ms[2] - ms[3], ms[0] / (ms[2] - ms[3]), ms[1] / (ms[2] - ms[3]));
    std::printf("rows read: list %d, window %d, psql %d, of %d%s\n", listRows, windowRows,
                psqlRows, subjects,
                listRows == subjects && windowRows == subjects && psqlRows == subjects
                    ? "" : "  (NOT every row)");

    const Heap small = windowHeap(server, 1000);
    const Heap large = windowHeap(server, subjects);
    std::printf("heap held by the open window: %lld KiB with 1000 subjects, %lld KiB with %d "
                "(goal: no growth with the table)\n",
                small.opened / 1024, large.opened / 1024, subjects);
    std::printf("heap held after scrolling to the end: %lld KiB with 1000 subjects (%d rows), "
                "%lld KiB with %d (%d rows; %.0f bytes a row)\n",
                small.scrolled / 1024, small.rows, large.scrolled / 1024, subjects, large.rows,
                double(large.scrolled - small.scrolled) / (subjects - 1000));
    return 0;
}
