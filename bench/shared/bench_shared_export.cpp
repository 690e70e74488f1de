// The directory's CSV export of 100,000 subjects from the shared database (the store's export,
// COPY ... TO STDOUT) against psql's \copy of the same query to a CSV file, interleaved
// (goal: at least half psql's speed). The export's peak memory is taken in fresh processes for
// 1,000 and for 100,000 subjects (goal: flat, the rows are streamed).
//
//   bench_shared_export [runs] [subjects]     (default 5 runs, 100000 subjects)
#include "AppContext.h"
#include "BenchServer.h"
#include "BenchSubjects.h"
#include "Database.h"
#include "Median.h"
#include "ProcessFigures.h"
#include "ScriptedDesktopServices.h"
#include "Store.h"
#include "StoredNames.h"
#include "SubjectCsv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The store's export query: the columns of the CSV header, particulars and scores from IDE,
// answers from Answer, in the order of registration.
QString exportQuery()
{
    using namespace StoredNames;
    const QStringList answerColumns = answerFields();
    QStringList columns;
    for (const QString& field : exportHeader())
        columns << (answerColumns.contains(field) ? QStringLiteral("a.") : QStringLiteral("s."))
                       + Database::quoted(field);
    return QStringLiteral("SELECT %1 FROM %2 s LEFT JOIN %3 a ON lower(a.%4) = lower(s.%4) "
                          "ORDER BY s.%5")
        .arg(columns.join(QStringLiteral(", ")), Database::quoted(subjects),
             Database::quoted(answers), Database::quoted(code),
             Database::quoted(QStringLiteral("Position")));
}

// In a fresh process: export every subject of the database and print the peak resident size,
// how much it rose over the export and the rows written.
int peakChild(const QString& uri, const QString& out)
{
    SharedFolder shared(uri);
    if (!shared.folder.context.store().prepare().isEmpty())
        return 1;
    const qint64 before = ProcessFigures::statusKib("VmRSS:");
    SubjectCsv csv(shared.folder.context);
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

Peak peakOf(const QString& uri, const QString& out)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), uri, out});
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
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 5;
    const int subjects = argc > 2 ? std::max(1000, atoi(argv[2])) : 100000;
    if (!BenchPsql::available())
        return 1;
    BenchServer server;
    if (!server.ready())
        return 1;
    BenchDatabase database(server, QStringLiteral("export"));
    BenchDatabase small(server, QStringLiteral("export1000"));
    if (!database.fill(subjects) || !small.fill(1000)) {
        std::fprintf(stderr, "%s%s\n", qPrintable(database.error()), qPrintable(small.error()));
        return 1;
    }
    SharedFolder shared(database.uri());
    if (const QString fault = shared.folder.context.store().prepare(); !fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(fault));
        return 1;
    }
    const QString ours = shared.folder.dir.filePath(QStringLiteral("export.csv"));
    const QString theirs = shared.folder.dir.filePath(QStringLiteral("psql.csv"));
    const QStringList copy{QStringLiteral("--command=\\copy (%1) to '%2' with (format csv, header)")
                               .arg(exportQuery(), theirs)};

    std::vector<double> ourTimes, psqlTimes, bareTimes;
    // The first run of each warms the server's pages and psql's files; it is not counted.
    for (int run = -1; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        SubjectCsv csv(shared.folder.context);
        csv.setServe([] { QCoreApplication::processEvents(); });
        if (!csv.write(ours) || csv.rowsWritten() != subjects) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(csv.lastError()));
            return 1;
        }
        const double ourMs = timer.nsecsElapsed() / 1e6;

        timer.start();
        if (!BenchPsql::run(database.uri(), copy) || ProcessFigures::lineCount(theirs) != subjects + 1) {
            std::fprintf(stderr, "psql failed\n");
            return 1;
        }
        const double psqlMs = timer.nsecsElapsed() / 1e6;

        timer.start();
        BenchPsql::run(database.uri(), {});
        const double bareMs = timer.nsecsElapsed() / 1e6;
        if (run >= 0) {
            ourTimes.push_back(ourMs);
            psqlTimes.push_back(psqlMs);
            bareTimes.push_back(bareMs);
        }
    }
    const double ourMs = median(ourTimes);
    const double psqlMs = median(psqlTimes);
    const double bareMs = median(bareTimes);
    const double speed = psqlMs / ourMs;
    std::printf("%d subjects, 47 columns, %d runs interleaved (medians):\n", subjects, runs);
    std::printf("  export through the store  %7.0f ms (%lld bytes)\n", ourMs, QFileInfo(ours).size());
    std::printf("  psql \\copy ... csv        %7.0f ms (%lld bytes); speed %.2fx of psql %s\n",
                psqlMs, QFileInfo(theirs).size(), speed,
                speed >= 0.5 ? "(goal met: >= 0.5x)" : "(goal missed: < 0.5x)");
    std::printf("  psql start-up alone       %7.0f ms (without it psql %.0f ms: speed %.2fx)\n",
                bareMs, psqlMs - bareMs, (psqlMs - bareMs) / ourMs);

    const Peak little = peakOf(small.uri(), shared.folder.dir.filePath(QStringLiteral("peak1.csv")));
    const Peak large = peakOf(database.uri(), shared.folder.dir.filePath(QStringLiteral("peak2.csv")));
    std::printf("peak resident size of the export process: %lld KiB with 1000 subjects (%lld "
                "written), %lld KiB with %d (%lld written); rise during the export %lld vs "
                "%lld KiB (goal: flat)\n",
                little.peakKib, little.rows, large.peakKib, subjects, large.rows,
                little.growthKib, large.growthKib);
    return 0;
}
