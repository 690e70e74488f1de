// The backup of a shared database of 100,000 subjects to a database file, as the backup window
// makes it (DataBackup of a seat on the server: one snapshot written into a new main database
// file, which is checked, copied next to the target, flushed and renamed into place), against
// `pg_dump -Fc` of the same tables to a file, interleaved round by round (goal: within 2 times
// pg_dump). To show where the backup's time goes, the snapshot into a file alone
// (PostgresStore::writeMainDatabase), the reading of its rows alone (nothing written; also
// through COPY) and the server's own time for its query are measured as well.
//
//   bench_shared_backup [rounds] [subjects]     (default 5 rounds, 100000 subjects)
#include "AppContext.h"
#include "BenchServer.h"
#include "BenchSubjects.h"
#include "DataBackup.h"
#include "Database.h"
#include "Median.h"
#include "StoredNames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double msSince(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// pg_dump in its custom format of the tables the backup holds (subjects, answers, wordings,
// the clinic's row), to a file; pg_dump flushes the file to the disk before it ends.
bool pgDump(const QString& uri, const QString& file)
{
    using namespace StoredNames;
    QStringList arguments{QStringLiteral("--dbname=") + uri, QStringLiteral("--format=custom"),
                          QStringLiteral("--file=") + file};
    for (const QString& table : {subjects, answers, wordings, clinic})
        arguments << QStringLiteral("--table=") + Database::quoted(table);
    QProcess dump;
    dump.start(BenchPsql::tool(QStringLiteral("pg_dump")), arguments);
    dump.waitForFinished(-1);
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        std::fprintf(stderr, "pg_dump failed: %s\n", dump.readAllStandardError().constData());
        return false;
    }
    return true;
}

// The query the snapshot reads its rows with: every subject with its answers, in the order of
// registration.
QByteArray snapshotQuery()
{
    using namespace StoredNames;
    QStringList selected;
    for (const QString& field : subjectFields + scoreFields())
        selected << QStringLiteral("s.") + Database::quoted(field);
    selected << QStringLiteral("s.") + Database::quoted(code);
    for (const QString& field : answerFields())
        selected << QStringLiteral("a.") + Database::quoted(field);
    return QStringLiteral("SELECT %1 FROM %2 AS s LEFT JOIN %3 AS a ON lower(a.%4) = lower(s.%4) "
                          "ORDER BY s.%5")
        .arg(selected.join(QStringLiteral(", ")), Database::quoted(subjects),
             Database::quoted(answers), Database::quoted(code),
             Database::quoted(QStringLiteral("Position")))
        .toUtf8();
}

// The snapshot's rows read on a connection of their own and dropped, in libpq's single-row
// mode as the snapshot reads them, or (copy) through COPY ... TO STDOUT as the export reads
// its rows. Returns the rows read.
int readSnapshotRows(const QString& uri, bool copy)
{
    PGconn* conn = PQconnectdb(uri.toUtf8().constData());
    int rows = -1;
    if (PQstatus(conn) != CONNECTION_OK) {
        PQfinish(conn);
        return rows;
    }
    if (copy) {
        PGresult* started = PQexec(conn, "COPY (" + snapshotQuery() + ") TO STDOUT");
        if (PQresultStatus(started) == PGRES_COPY_OUT) {
            rows = 0;
            char* line = nullptr;
            while (PQgetCopyData(conn, &line, 0) > 0) {
                ++rows;
                PQfreemem(line);
            }
            while (PGresult* end = PQgetResult(conn))
                PQclear(end);
        }
        PQclear(started);
    } else if (PQsendQuery(conn, snapshotQuery().constData()) && PQsetSingleRowMode(conn)) {
        rows = 0;
        while (PGresult* result = PQgetResult(conn)) {
            if (PQresultStatus(result) == PGRES_SINGLE_TUPLE) {
                for (int field = 0; field < PQnfields(result); ++field)
                    PQgetvalue(result, 0, field);
                ++rows;
            }
            PQclear(result);
        }
    }
    PQfinish(conn);
    return rows;
}

// The server's own time for the snapshot's query (EXPLAIN ANALYZE, without timing each node),
// and its plan's sort method, on a line.
QString serverTime(const BenchDatabase& database)
{
    PGconn* conn = PQconnectdb(database.uri().toUtf8().constData());
    QStringList found;
    PGresult* plan = PQexec(conn, "EXPLAIN (ANALYZE, TIMING OFF) " + snapshotQuery());
    for (int row = 0; row < PQntuples(plan); ++row) {
        QString line = QString::fromUtf8(PQgetvalue(plan, row, 0));
        line = line.left(line.indexOf(QLatin1String("  (cost"))).remove(QLatin1String("->")).trimmed();
        if (line.startsWith(QLatin1String("Execution Time")) || line.startsWith(QLatin1String("Sort Method"))
            || line.contains(QLatin1String("Join")))
            found << line;
    }
    PQclear(plan);
    PQfinish(conn);
    return found.join(QStringLiteral("; "));
}

// The subjects (with an answer row) in a backup file.
int subjectsIn(const QString& file)
{
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM IDE JOIN Answer USING (Code)", -1,
                               &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 5;
    const int subjects = argc > 2 ? std::max(1000, atoi(argv[2])) : 100000;
    if (!BenchPsql::available())
        return 1;
    BenchServer server;
    if (!server.ready())
        return 1;
    BenchDatabase database(server, QStringLiteral("backup"));
    if (!database.fill(subjects)) {
        std::fprintf(stderr, "%s\n", qPrintable(database.error()));
        return 1;
    }
    BenchSubjects::Folder folder;
    SeatSettings seat(folder.dir.filePath(QStringLiteral("seat.conf")));
    folder.context.setStore(std::make_unique<PostgresStore>(database.uri(), seat));
    auto& serverStore = static_cast<PostgresStore&>(folder.context.store());
    if (const QString fault = serverStore.prepare(); !fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(fault));
        return 1;
    }
    const QString ours = folder.dir.filePath(QStringLiteral("backup.mdbB"));
    const QString snapshot = folder.dir.filePath(QStringLiteral("snapshot.mdb"));
    const QString theirs = folder.dir.filePath(QStringLiteral("pg_dump.custom"));

    std::vector<double> backupTimes, dumpTimes, snapshotTimes, readTimes, copyTimes, ratios;
    int readRows = 0;
    int copiedRows = 0;
    // Round -1 warms the server's pages and the programs' files; it is not counted.
    for (int round = -1; round < rounds; ++round) {
        QFile::remove(ours);
        QElapsedTimer timer;
        timer.start();
        if (const QString fault = DataBackup::of(folder.context)->makeBackup(ours);
            !fault.isEmpty()) {
            std::fprintf(stderr, "backup failed: %s\n", qPrintable(fault));
            return 1;
        }
        const double backupMs = msSince(timer);

        QFile::remove(theirs);
        timer.start();
        if (!pgDump(database.uri(), theirs))
            return 1;
        const double dumpMs = msSince(timer);

        QFile::remove(snapshot);
        timer.start();
        if (const QString fault = serverStore.writeMainDatabase(snapshot); !fault.isEmpty()) {
            std::fprintf(stderr, "snapshot failed: %s\n", qPrintable(fault));
            return 1;
        }
        const double snapshotMs = msSince(timer);

        timer.start();
        readRows = readSnapshotRows(database.uri(), false);
        const double readMs = msSince(timer);

        timer.start();
        copiedRows = readSnapshotRows(database.uri(), true);
        const double copyMs = msSince(timer);
        if (round >= 0) {
            readTimes.push_back(readMs);
            copyTimes.push_back(copyMs);
            backupTimes.push_back(backupMs);
            dumpTimes.push_back(dumpMs);
            snapshotTimes.push_back(snapshotMs);
            ratios.push_back(backupMs / dumpMs);
        }
    }
    const int held = subjectsIn(ours);
    std::printf("backup of %d subjects, %d rounds interleaved (medians):\n", subjects, rounds);
    std::printf("  the backup window's backup  %7.0f ms (%lld bytes, %d subjects with answers)\n",
                median(backupTimes), QFileInfo(ours).size(), held);
    std::printf("    of which the snapshot into a new file alone about %.0f ms\n",
                median(snapshotTimes));
    std::printf("    and of that the server's rows read alone (libpq, single-row mode, a "
                "connection of its own) %.0f ms (%d rows)\n",
                median(readTimes), readRows);
    std::printf("    the same rows through COPY ... TO STDOUT instead %.0f ms (%d rows)\n",
                median(copyTimes), copiedRows);
    std::printf("    the server's query alone: %s\n", qPrintable(serverTime(database)));
    std::printf("  pg_dump -Fc                 %7.0f ms (%lld bytes)\n", median(dumpTimes),
                QFileInfo(theirs).size());
    std::printf("  ratio per round:");
    for (double ratio : ratios)
        std::printf(" %.2f", ratio);
    const double ratio = median(backupTimes) / median(dumpTimes);
    std::printf("\n  ratio of the medians %.2f (goal <= 2) %s\n", ratio,
                ratio <= 2 && held == subjects ? "MET" : "NOT MET");
    return 0;
}
