// Opens the subject directory on a main database of 100,000 subjects and applies a group
// filter and a first-name filter. Each step is timed against the sqlite3 command-line tool
// running the same query on the same file in the same run (goal: at most 2 times). The heap
// that the open window holds is compared for a table of 1,000 and of 100,000 subjects (goal:
// no growth with the table). Prints one line per measurement and the ratios.
//
//   bench_directory [subjects]     (default 100000; needs sqlite3 on the PATH)
#include "AppContext.h"
#include "BenchSubjects.h"
#include "Database.h"
#include "DatabaseFiles.h"
#include "FrmCode.h"
#include "ScriptedDesktopServices.h"
#include "SubjectList.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <vector>

namespace {

using BenchSubjects::fill;
using BenchSubjects::firstNames;

double medianMs(int runs, const std::function<void()>& step)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The sqlite3 tool runs one query on the file and writes every row (to a pipe we drain).
void runCli(const QString& file, const QString& sql)
{
    QProcess cli;
    cli.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file, sql});
    cli.waitForFinished(-1);
    cli.readAllStandardOutput();
    if (cli.exitCode() != 0)
        std::fprintf(stderr, "sqlite3 failed: %s\n", cli.readAllStandardError().constData());
}

size_t heapInUse()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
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

FrmCode* openWindow(AppContext& context)
{
    auto* window = new FrmCode(context);
    window->show();
    window->repaint();
    QApplication::processEvents();
    return window;
}

void closeWindow(FrmCode* window)
{
    window->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void report(const char* what, double ours, double cli)
{
    std::printf("%-34s window %8.2f ms   sqlite3 %8.2f ms   ratio %5.2f  %s\n", what, ours, cli,
                ours / cli, ours <= 2 * cli ? "(goal met: <= 2x)" : "(goal missed: > 2x)");
}

// Heap held by an open directory window on a table of `count` subjects.
qint64 windowHeap(int count)
{
    QTemporaryDir dir;
    ScriptedDesktopServices services;
    AppContext context(services, dir.path());
    if (!fill(context, count))
        return -1;
    // One window opened and closed first, so one-time allocations (fonts, styles) are made.
    closeWindow(openWindow(context));
    const size_t before = heapInUse();
    FrmCode* window = openWindow(context);
    pickGroup(window, "B");
    const size_t after = heapInUse();
    closeWindow(window);
    Database::close(context.mainDatabase());
    Database::close(context.settingsDatabase());
    Database::close(context.logoDatabase());
    return qint64(after) - qint64(before);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int subjects = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    if (!BenchSubjects::haveSqlite3())
        return 1;

    QTemporaryDir dir;
    ScriptedDesktopServices services;
    AppContext context(services, dir.path());
    QElapsedTimer fillTimer;
    fillTimer.start();
    if (!fill(context, subjects))
        return 1;
    const QString file = context.mainDatabase();
    std::printf("%d subjects written in %.0f ms\n", subjects, fillTimer.elapsed() * 1.0);

    const QString columns = QStringLiteral("SELECT Code, FName, LName, \"Group\" FROM IDE");
    const QString name = firstNames[3];
    const int runs = 7;

    // Opening: the window with the first page of every row, drawn.
    const double open = medianMs(runs, [&] { closeWindow(openWindow(context)); });
    const double openCli = medianMs(runs, [&] { runCli(file, columns + " ORDER BY rowid"); });
    report("open (all subjects)", open, openCli);

    FrmCode* window = openWindow(context);
    const int held = window->Adodc2->rowCount();
    const double group = medianMs(runs, [&] {
        pickGroup(window, "A");
        pickGroup(window, "B");
    }) / 2;
    const double groupCli = medianMs(runs, [&] {
        runCli(file, columns + " WHERE \"Group\" = 'B' ORDER BY rowid");
    });
    report("group filter", group, groupCli);

    const double first = medianMs(runs, [&] {
        typeFirstName(window, firstNames[2]);
        typeFirstName(window, name);
    }) / 2;
    const double firstCli = medianMs(runs, [&] {
        runCli(file, columns + QStringLiteral(" WHERE FName = '%1' ORDER BY rowid").arg(name));
    });
    report("first-name filter", first, firstCli);

    // Every row of a filter read through the grid's model, page by page.
    auto readAll = [&](const std::function<void()>& filter) {
        return medianMs(3, [&] {
            filter();
            while (window->Adodc2->canFetchMore())
                window->Adodc2->fetchMore();
        });
    };
    const double allRows = readAll([&] { window->Adodc2->reread(); });
    report("every row read through the model", allRows, openCli);
    const double allGroup = readAll([&] { pickGroup(window, "B"); });
    report("every group-B row read", allGroup, groupCli);
    std::printf("rows held by the grid after opening: %d of %d\n", held, subjects);
    closeWindow(window);
    Database::close(file);

    const qint64 small = windowHeap(1000);
    const qint64 large = windowHeap(subjects);
    std::printf("heap held by the open window: %lld KiB with 1000 subjects, %lld KiB with %d "
                "subjects (ratio %.2f; goal: no growth with the table)\n",
                small / 1024, large / 1024, subjects, small > 0 ? double(large) / small : 0.0);
    return 0;
}
