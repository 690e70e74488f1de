// Exports 100,000 subjects to CSV as the directory's export button does, against the sqlite3
// command-line tool writing the same columns of the same rows as CSV to a file (goal: at
// least half its speed). The two run interleaved, several times each; medians are compared.
// The export's peak memory is taken in fresh processes for 1,000 and for 100,000 subjects
// (goal: flat, the rows are streamed).
//
//   bench_export [subjects]        (default 100000; needs sqlite3 on the PATH)
#include "AppContext.h"
#include "BenchSubjects.h"
#include "Database.h"
#include "Median.h"
#include "ProcessFigures.h"
#include "ScriptedDesktopServices.h"
#include "SubjectCsv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The columns the export writes, in its order, for the sqlite3 tool.
QString cliQuery()
{
    QStringList columns;
    const QStringList header = SubjectCsv::header();
    for (int i = 0; i < header.size(); ++i)
        columns << (i < 16 ? QStringLiteral("IDE.") : QStringLiteral("Answer."))
                       + Database::quoted(header[i]);
    return QStringLiteral("SELECT %1 FROM IDE LEFT JOIN Answer ON Answer.Code = IDE.Code "
                          "ORDER BY IDE.rowid")
        .arg(columns.join(','));
}

// In a fresh process: export every subject of the program folder and print the peak resident
// size and how much it rose over the export.
int peakChild(const QString& programFolder, const QString& out)
{
    ScriptedDesktopServices services;
    AppContext context(services, programFolder);
    Database::connection(context.mainDatabase());
    const qint64 before = ProcessFigures::statusKib("VmRSS:");
    SubjectCsv csv(context);
    csv.setServe([] { QCoreApplication::processEvents(); });
    if (!csv.write(out))
        return 1;
    std::printf("%lld %lld %lld\n", ProcessFigures::statusKib("VmHWM:"), ProcessFigures::statusKib("VmHWM:") - before,
                csv.rowsWritten());
    return 0;
}

struct Peak
{
    qint64 peakKib = -1;
    qint64 growthKib = -1;
    qint64 rows = -1;
};

Peak peakOf(int subjects)
{
    BenchSubjects::Folder folder;
    if (!BenchSubjects::fill(folder.context, subjects))
        return {};
    Database::close(folder.context.mainDatabase());
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--peak"), folder.dir.path(),
                 QDir(folder.dir.path()).filePath(QStringLiteral("peak.csv"))});
    child.waitForFinished(-1);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 3)
        return {};
    return {fields[0].toLongLong(), fields[1].toLongLong(), fields[2].toLongLong()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--peak")
        return peakChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const int subjects = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    if (!BenchSubjects::haveSqlite3())
        return 1;

    BenchSubjects::Folder folder;
    if (!BenchSubjects::fill(folder.context, subjects))
        return 1;
    const QString database = folder.context.mainDatabase();
    const QString ours = QDir(folder.dir.path()).filePath(QStringLiteral("export.csv"));
    const QString theirs = QDir(folder.dir.path()).filePath(QStringLiteral("sqlite3.csv"));
    const QString query = cliQuery();

    std::vector<double> ourTimes;
    std::vector<double> cliTimes;
    const int runs = 5;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        SubjectCsv csv(folder.context);
        csv.setServe([] { QCoreApplication::processEvents(); });
        if (!csv.write(ours) || csv.rowsWritten() != subjects) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(csv.lastError()));
            return 1;
        }
        ourTimes.push_back(timer.nsecsElapsed() / 1e6);

        timer.start();
        QProcess cli;
        cli.setStandardOutputFile(theirs);
        cli.start(QStringLiteral("sqlite3"),
                  {QStringLiteral("-csv"), QStringLiteral("-header"), database, query});
        cli.waitForFinished(-1);
        cliTimes.push_back(timer.nsecsElapsed() / 1e6);
        if (cli.exitCode() != 0 || ProcessFigures::lineCount(theirs) != subjects + 1) {
            std::fprintf(stderr, "sqlite3 failed\n");
            return 1;
        }
    }
    const double ourMs = median(ourTimes);
    const double cliMs = median(cliTimes);
    const double speed = cliMs / ourMs;
    std::printf("%d subjects, 47 columns: export %.0f ms (%lld bytes), sqlite3 -csv %.0f ms "
                "(%lld bytes); speed %.2fx of sqlite3 %s\n",
                subjects, ourMs, QFileInfo(ours).size(), cliMs, QFileInfo(theirs).size(), speed,
                speed >= 0.5 ? "(goal met: >= 0.5x)" : "(goal missed: < 0.5x)");
    Database::close(database);

    const Peak small = peakOf(1000);
    const Peak large = peakOf(subjects);
    std::printf("peak resident size of the export process: %lld KiB with 1000 subjects (%lld "
                "written), %lld KiB with %d (%lld written); rise during the export %lld vs "
                "%lld KiB (goal: flat)\n",
                small.peakKib, small.rows, large.peakKib, subjects, large.rows, small.growthKib,
                large.growthKib);
    return 0;
}
