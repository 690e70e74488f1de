// Backup of a large main database compared with `cp` of the same file in the same run.
// Usage: bench_backup [megabytes]   (default 200)

#include "Backup.h"
#include "Database.h"
#include "DatabaseFiles.h"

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

#include <algorithm>
#include <cstdio>

namespace {

bool fillDatabase(const QString& path, qint64 targetBytes)
{
    QString error;
    if (!DatabaseFiles::createMainDatabase(path, &error)) {
        std::fprintf(stderr, "cannot create %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    QSqlDatabase db = Database::connection(path, &error);
    const QString filler = QString(QStringLiteral("نام و نشاني آزمودني ")).repeated(40);
    int code = 1;
    while (QFileInfo(path).size() < targetBytes) {
        db.transaction();
        QSqlQuery query(db);
        query.prepare(QStringLiteral("INSERT INTO IDE (Code, FName, LName, Tahsil, \"Group\") "
                                     "VALUES (?, ?, ?, ?, 'A')"));
        for (int i = 0; i < 2000; ++i, ++code) {
            query.addBindValue(QString::number(code));
            query.addBindValue(filler);
            query.addBindValue(filler);
            query.addBindValue(filler);
            if (!query.exec()) {
                std::fprintf(stderr, "insert failed: %s\n", qPrintable(query.lastError().text()));
                return false;
            }
        }
        db.commit();
    }
    return true;
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

double timeCp(const QString& source, const QString& target, bool sync)
{
    QFile::remove(target);
    QElapsedTimer timer;
    timer.start();
    if (QProcess::execute(QStringLiteral("cp"), {source, target}) != 0)
        return -1;
    if (sync && QProcess::execute(QStringLiteral("sync"), {target}) != 0)
        return -1;
    return seconds(timer);
}

struct BackupRun
{
    double total = -1;
    double copyLoop = 0; // up to the last chunk, before flush, sync and rename
    int ticks = 0;
    qint64 chunks = 0;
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
    Backup::ReadSnapshot snapshot(database);
    if (!snapshot.isHeld()) {
        std::fprintf(stderr, "no read transaction: %s\n", qPrintable(snapshot.error()));
        return run;
    }
    Backup::CopyOptions options;
    options.afterChunk = [&](qint64) {
        ++run.chunks;
        run.copyLoop = seconds(timer);
    };
    QString error;
    if (!Backup::copyInChunks(database, target, &error, options)) {
        std::fprintf(stderr, "backup failed: %s\n", qPrintable(error));
        return run;
    }
    snapshot.release();
    run.total = seconds(timer);
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("bench-backup-XXXXXX")));
    if (!dir.isValid())
        return 1;
    const QString database = dir.filePath(QStringLiteral("DBKorvelind.mdb"));
    std::printf("building a %lld MB database...\n", megabytes);
    std::fflush(stdout);
    if (!fillDatabase(database, megabytes * 1024 * 1024))
        return 1;
    Database::close(database);
    const qint64 size = QFileInfo(database).size();
    const QString target = dir.filePath(QStringLiteral("copy.mdbB"));

    // A window on screen, as during a real backup.
    QLabel window(QStringLiteral("Back up ...  Reastor"));
    window.show();
    QCoreApplication::processEvents();

    timeCp(database, target, false); // warm the page cache
    double cp = 1e9;
    double cpSync = 1e9;
    BackupRun best;
    for (int round = 0; round < 5; ++round) {
        cp = std::min(cp, timeCp(database, target, false));
        cpSync = std::min(cpSync, timeCp(database, target, true));
        const BackupRun run = timeBackup(database, target);
        if (run.total < 0)
            return 1;
        if (best.total < 0 || run.total < best.total)
            best = run;
    }
    QFile copy(target);
    QFile original(database);
    if (!copy.open(QIODevice::ReadOnly) || !original.open(QIODevice::ReadOnly)
        || copy.size() != size) {
        std::fprintf(stderr, "the backup differs from the database\n");
        return 1;
    }

    const double mb = double(size) / (1024.0 * 1024.0);
    std::printf("database: %.1f MB, %lld chunks of %lld bytes\n", mb, best.chunks,
                Backup::chunkSize);
    std::printf("cp:            %.3f s  %8.1f MB/s\n", cp, mb / cp);
    std::printf("cp + sync:     %.3f s  %8.1f MB/s\n", cpSync, mb / cpSync);
    std::printf("backup:        %.3f s  %8.1f MB/s  (copy loop %.3f s, flush+sync+rename %.3f s)\n",
                best.total, mb / best.total, best.copyLoop, best.total - best.copyLoop);
    std::printf("timer ticks served during the backup: %d (10 ms timer)\n", best.ticks);
    std::printf("ratio backup/cp:        %.2f (goal >= 0.50)\n", cp / best.total);
    std::printf("ratio backup/(cp+sync): %.2f\n", cpSync / best.total);
    std::printf("ratio copy loop/cp:     %.2f\n", cp / best.copyLoop);
    return 0;
}
