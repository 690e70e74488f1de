// Backup of a large main database against `cp` followed by `sync` of the copy, in one run,
// sides interleaved round by round. Also the fallback for a file another program holds in WAL
// mode (SQLite's online backup), against the same floor.
// Usage: bench_backup [megabytes] [rounds]   (default 200 MB, 5 rounds)

#include "Backup.h"
#include "Database.h"
#include "DatabaseFiles.h"
#include "Median.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool fillDatabase(const QString& path, qint64 targetBytes)
{
    QString error;
    if (!DatabaseFiles::createMainDatabase(path, &error)) {
        std::fprintf(stderr, "cannot create %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    QSqlDatabase db = Database::connection(path, &error);
    QSqlQuery query(db);
    // Rows of about 1.2 KB of Persian text, in batches, until the file is large enough.
    for (int first = 1; QFileInfo(path).size() < targetBytes; first += 2000) {
        const QString rows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT "
                                            "i + 1 FROM n WHERE i < %2) ")
                                 .arg(first)
                                 .arg(first + 1999);
        const QString filler = QStringLiteral("'نام و نشاني آزمودني '");
        if (!query.exec(rows + "INSERT INTO IDE (Code, FName, LName, Tahsil, \"Group\") SELECT i, "
                        "printf('%.400c', " + filler + "), printf('%.400c', " + filler
                        + "), printf('%.400c', " + filler + "), 'A' FROM n")
            || !query.exec(rows + "INSERT INTO Answer (Code) SELECT i FROM n")) {
            std::fprintf(stderr, "insert failed: %s\n", qPrintable(query.lastError().text()));
            return false;
        }
    }
    return true;
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// The floor: what a user would do instead, a copy that is on the disk when it is done.
double timeCpSync(const QString& source, const QString& target)
{
    QFile::remove(target);
    QElapsedTimer timer;
    timer.start();
    if (QProcess::execute(QStringLiteral("cp"), {source, target}) != 0
        || QProcess::execute(QStringLiteral("sync"), {target}) != 0)
        return -1;
    return seconds(timer);
}

struct BackupRun
{
    double seconds = -1;
    Backup::CopyReport report;
    int ticks = 0; // of a 10 ms window timer, to show the window was served on time
};

BackupRun timeBackup(const QString& database, const QString& target)
{
    QFile::remove(target);
    BackupRun run;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&run] { ++run.ticks; });
    ticker.start();
    QElapsedTimer timer;
    timer.start();
    const QString fault = Backup::makeBackup(database, target, {}, &run.report);
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "backup failed: %s\n", qPrintable(fault));
        return run;
    }
    run.seconds = seconds(timer);
    return run;
}

struct Side
{
    std::vector<double> floor;  // cp + sync, this round
    std::vector<double> backup; // the backup, this round
    std::vector<double> ratio;  // floor / backup of the same round
    double longestGapMs = 0;
    int ticks = 0;
    Backup::Method method = Backup::Method::None;

    bool round(const QString& database, const QString& target)
    {
        const double cp = timeCpSync(database, target);
        const BackupRun run = timeBackup(database, target);
        if (cp < 0 || run.seconds < 0)
            return false;
        floor.push_back(cp);
        backup.push_back(run.seconds);
        ratio.push_back(cp / run.seconds);
        longestGapMs = std::max(longestGapMs, run.report.longestGapMs);
        ticks = run.ticks;
        method = run.report.method;
        return true;
    }

    void print(const char* name, double megabytes) const
    {
        const double cpBest = *std::min_element(floor.begin(), floor.end());
        const double backupBest = *std::min_element(backup.begin(), backup.end());
        std::printf("%s (%s)\n", name,
                    method == Backup::Method::Bytes ? "byte copy in 1 MB blocks"
                                                    : "SQLite online backup");
        std::printf("  cp + sync: best %.3f s, median %.3f s (%.0f MB/s)\n", cpBest,
                    median(floor), megabytes / cpBest);
        std::printf("  backup:    best %.3f s, median %.3f s (%.0f MB/s)\n", backupBest,
                    median(backup), megabytes / backupBest);
        std::printf("  ratio (cp + sync) / backup: median of rounds %.2f, best vs best %.2f, "
                    "rounds", median(ratio), cpBest / backupBest);
        for (double r : ratio)
            std::printf(" %.2f", r);
        std::printf("\n  window: %d ticks of a 10 ms timer in the last run, longest gap "
                    "between event passes %.1f ms\n",
                    ticks, longestGapMs);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("bench-backup-XXXXXX")));
    if (!dir.isValid())
        return 1;
    const QString database = dir.filePath(QStringLiteral("DBKorvelind.mdb"));
    std::printf("building a %lld MB database...\n", megabytes);
    std::fflush(stdout);
    if (!fillDatabase(database, megabytes * 1024 * 1024))
        return 1;
    Database::close(database);

    // The same database held in WAL mode by another program (here a second connection that
    // stays open, so the program's own connection cannot switch the file back).
    const QString walDatabase = dir.filePath(QStringLiteral("Wal.mdb"));
    QFile::copy(database, walDatabase);
    sqlite3* holder = nullptr;
    sqlite3_open(QFile::encodeName(walDatabase).constData(), &holder);
    sqlite3_exec(holder, "PRAGMA journal_mode=WAL; SELECT count(*) FROM IDE", nullptr, nullptr,
                 nullptr);

    const double size = double(QFileInfo(database).size()) / (1024.0 * 1024.0);
    const QString target = dir.filePath(QStringLiteral("copy.mdbB"));

    // A window on screen, as during a real backup.
    QLabel window(QStringLiteral("Back up ...  Reastor"));
    window.show();
    QCoreApplication::processEvents();

    timeCpSync(database, target); // warm the page cache
    timeCpSync(walDatabase, target);
    Side rollback;
    Side wal;
    for (int round = 0; round < rounds; ++round) {
        std::printf("round %d of %d\n", round + 1, rounds);
        std::fflush(stdout);
        if (!rollback.round(database, target) || !wal.round(walDatabase, target))
            return 1;
    }
    std::printf("database: %.1f MB, %d rounds, sides interleaved\n", size, rounds);
    rollback.print("rollback-journal file", size);
    wal.print("file held in WAL mode", size);
    std::printf("goal: rollback-journal backup >= 0.80x of cp + sync\n");
    Database::close(walDatabase);
    sqlite3_close(holder);
    return 0;
}
