// The subject directory over a main database of 100,000 subjects, against the same queries
// run through the sqlite3 C API in this process and through the sqlite3 command-line tool, the
// three sides interleaved run by run (goal: the window within 2 times the tool). Steps: opening
// the window, a group filter, a first-name filter, and every row of the table read by
// scrolling the grid to its end, as a user would. Also the heap the open window holds: after
// opening, with 1,000 and with 100,000 subjects (goal: no growth with the table), and after
// scrolling to the end (what reading every row costs in memory).
//
//   bench_directory [subjects]     (default 100000; needs sqlite3 on the PATH)
#include "AppContext.h"
#include "BenchSubjects.h"
#include "DirectoryWindow.h"
#include "Database.h"
#include "FrmCode.h"
#include "Median.h"
#include "ProcessFigures.h"
#include "ScriptedDesktopServices.h"
#include "SubjectList.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <sqlite3.h>
#include <vector>

namespace {

// The sqlite3 tool runs one query on the file and writes every row (to a pipe we drain).
int runCli(const QString& file, const QString& sql)
{
    QProcess cli;
    cli.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file, sql});
    cli.waitForFinished(-1);
    const QByteArray out = cli.readAllStandardOutput();
    if (cli.exitCode() != 0)
        std::fprintf(stderr, "sqlite3 failed: %s\n", cli.readAllStandardError().constData());
    return int(out.count('\n'));
}

// The same query through the C API in this process: every row stepped, each cell read as text.
int runCApi(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr)
        != SQLITE_OK)
        return -1;
    int rows = 0;
    size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            sqlite3_column_text(statement, column);
            bytes += sqlite3_column_bytes(statement, column);
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    return bytes > 0 || rows == 0 ? rows : -1;
}

void pickGroup(FrmCode* window, const QString& letter)
{
    window->Combo3->setCurrentIndex(window->Combo3->findText(letter));
    emit window->Combo3->activated(window->Combo3->currentIndex());
    window->DataGrid1->repaint();
}

void typeFirstName(FrmCode* window, const QString& name)
{
    window->DataCombo6->setEditText(name);
    window->DataGrid1->repaint();
}

void report(const char* what, const std::vector<double>& ms)
{
    std::printf("%-26s window %8.2f ms   C API %8.2f ms   sqlite3 tool %8.2f ms   "
                "ratio to the tool %5.2f %s\n",
                what, ms[0], ms[1], ms[2], ms[0] / ms[2],
                ms[0] <= 2 * ms[2] ? "(goal met: <= 2x)" : "(goal missed: > 2x)");
}

struct Heap
{
    qint64 opened = -1;   // held by the open window, first page read
    qint64 scrolled = -1; // held after scrolling to the end
};

// Heap held by a directory window on a table of `count` subjects.
Heap windowHeap(int count)
{
    BenchSubjects::Folder folder;
    AppContext& context = folder.context;
    Heap heap;
    if (!BenchSubjects::fill(context, count))
        return heap;
    // One window opened and closed first, so one-time allocations (fonts, styles) are made.
    DirectoryWindow::close(DirectoryWindow::open(context));
    const size_t before = ProcessFigures::heapInUse();
    FrmCode* window = DirectoryWindow::open(context);
    heap.opened = qint64(ProcessFigures::heapInUse()) - qint64(before);
    DirectoryWindow::scrollToEnd(window);
    heap.scrolled = qint64(ProcessFigures::heapInUse()) - qint64(before);
    DirectoryWindow::close(window);
    Database::close(context.mainDatabase());
    Database::close(context.settingsDatabase());
    Database::close(context.logoDatabase());
    return heap;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int subjects = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    if (!BenchSubjects::haveSqlite3())
        return 1;

    BenchSubjects::Folder folder;
    AppContext& context = folder.context;
    QElapsedTimer fillTimer;
    fillTimer.start();
    if (!BenchSubjects::fill(context, subjects))
        return 1;
    const QString file = context.mainDatabase();
    std::printf("%d subjects written in %.0f ms\n", subjects, fillTimer.elapsed() * 1.0);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK)
        return 1;

    const QString columns = QStringLiteral("SELECT Code, FName, LName, \"Group\" FROM IDE");
    const QString all = columns + QStringLiteral(" ORDER BY rowid");
    const QString groupB = columns + QStringLiteral(" WHERE \"Group\" = 'B' ORDER BY rowid");
    const QString name = BenchSubjects::firstNames[3];
    const QString byName = columns + QStringLiteral(" WHERE FName = '%1' ORDER BY rowid").arg(name);
    const int runs = 7;

    // Opening: the window with the first page of every row, drawn.
    report("open (all subjects)", interleavedMedians(runs, {
        [&] { DirectoryWindow::close(DirectoryWindow::open(context)); },
        [&] { runCApi(db, all); },
        [&] { runCli(file, all); }}));

    FrmCode* window = DirectoryWindow::open(context);
    const int held = window->Adodc2->rowCount();
    std::vector<double> group = interleavedMedians(runs, {
        [&] { pickGroup(window, "A"); pickGroup(window, "B"); },
        [&] { runCApi(db, groupB); },
        [&] { runCli(file, groupB); }});
    group[0] /= 2; // two filters per run
    report("group filter", group);
    std::vector<double> first = interleavedMedians(runs, {
        [&] { typeFirstName(window, BenchSubjects::firstNames[2]); typeFirstName(window, name); },
        [&] { runCApi(db, byName); },
        [&] { runCli(file, byName); }});
    first[0] /= 2;
    report("first-name filter", first);
    DirectoryWindow::close(window);

    // Every row: a window opened afresh and its grid scrolled to the end, as a user would.
    int windowRows = 0, apiRows = 0, cliRows = 0;
    report("every row (scrolled to end)", interleavedMedians(3, {
        [&] {
            FrmCode* fresh = DirectoryWindow::open(context);
            windowRows = DirectoryWindow::scrollToEnd(fresh);
            DirectoryWindow::close(fresh);
        },
        [&] { apiRows = runCApi(db, all); },
        [&] { cliRows = runCli(file, all); }}));
    std::printf("rows read: window %d, C API %d, sqlite3 tool %d, of %d%s\n", windowRows, apiRows,
                cliRows, subjects,
                windowRows == subjects && apiRows == subjects && cliRows == subjects
                    ? "" : "  (NOT every row)");
    std::printf("rows held by the grid after opening: %d of %d\n", held, subjects);
    sqlite3_close(db);
    Database::close(file);

    const Heap small = windowHeap(1000);
    const Heap large = windowHeap(subjects);
    std::printf("heap held by the open window: %lld KiB with 1000 subjects, %lld KiB with %d "
                "(goal: no growth with the table)\n",
                small.opened / 1024, large.opened / 1024, subjects);
    std::printf("heap held after scrolling to the end: %lld KiB with 1000 subjects, %lld KiB "
                "with %d (%.0f bytes a row)\n",
                small.scrolled / 1024, large.scrolled / 1024, subjects,
                double(large.scrolled - small.scrolled) / (subjects - 1000));
    return 0;
}
