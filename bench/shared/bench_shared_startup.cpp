// Start-up with the shared database against start-up on the files: the real Korvelind
// executable timed from its start to its first full frame on a private Xvfb (as bench_startup
// times it), once with KORVELIND_DATABASE naming a prepared server database and once on the
// program folder's files, interleaved run by run (goal: the shared start within 1.2 times the
// start on the files, medians). The minimal Qt window of bench_startup runs with them, as the
// floor both are usually read against.
//
//   bench_shared_startup [runs] [subjects]     (default 15 runs of each, 100000 subjects)
#include "BenchServer.h"
#include "FirstFrame.h"
#include "ProgramCopy.h"
#include "Median.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The seats connected to the database under the program's name.
int programSessions(const BenchDatabase& database)
{
    return database
        .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = '%1' AND "
                               "application_name = 'Korvelind'")
                    .arg(database.name()))
        .toInt();
}

// Starts the program on the shared database (off screen) and waits until it has reached the
// server and checked it: then its connection shows on the server. True when it did.
bool reachesServer(const QString& program, const QString& folder, const BenchDatabase& database)
{
    QProcess korvelind;
    korvelind.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    korvelind.setProcessEnvironment(environment);
    korvelind.start(program, {});
    korvelind.waitForStarted(-1);
    bool connected = false;
    QElapsedTimer waited;
    waited.start();
    while (!connected && waited.elapsed() < 10000 && korvelind.state() == QProcess::Running) {
        QThread::msleep(100);
        connected = programSessions(database) > 0;
    }
    if (!connected)
        std::fprintf(stderr, "Korvelind on the shared database: %s%s\n",
                     korvelind.state() == QProcess::Running ? "still running, no connection; "
                                                            : "ended; ",
                     korvelind.readAllStandardError().constData());
    korvelind.kill();
    korvelind.waitForFinished(-1);
    return connected;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
    const int subjects = argc > 2 ? std::max(0, atoi(argv[2])) : 100000;
    BenchServer server;
    if (!server.ready())
        return 1;
    BenchDatabase database(server, QStringLiteral("startup"));
    if (!database.fill(subjects)) {
        std::fprintf(stderr, "%s\n", qPrintable(database.error()));
        return 1;
    }

    QTemporaryDir folder;
    QTemporaryDir home; // the seat's settings and the shared start's lock live here
    if (!copyProgram(QStringLiteral(KORVELIND_PROGRAM_DIR), folder.path())) {
        std::fprintf(stderr, "cannot copy Korvelind from %s\n", KORVELIND_PROGRAM_DIR);
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("data")).toLocal8Bit());
    const QString program = QDir(folder.path()).filePath(QStringLiteral("Korvelind"));
    // A killed program leaves its lock behind; a user's next start finds none. On the files
    // the lock is in the program folder, on a shared database in the user's data folder.
    const QStringList locks{
        QDir(folder.path()).filePath(QStringLiteral("Korvelind.lock")),
        QDir(home.path()).filePath(QStringLiteral("data/Korvelind/Korvelind.lock"))};
    const auto removeLocks = [&locks] {
        for (const QString& lock : locks)
            QFile::remove(lock);
    };
    const QByteArray uri = database.uri().toUtf8();
    const auto onShared = [&uri](bool shared) {
        if (shared)
            qputenv("KORVELIND_DATABASE", uri);
        else
            qunsetenv("KORVELIND_DATABASE");
    };

    // The shared start must really work on the server, or it would be timed for nothing.
    onShared(true);
    if (!reachesServer(program, folder.path(), database)) {
        std::fprintf(stderr, "Korvelind did not reach the shared database\n");
        return 1;
    }
    removeLocks();

    FirstFrame display;
    if (!display.ready()) {
        std::fprintf(stderr, "%s\n", display.error().c_str());
        return 1;
    }
    const std::string korvelind = program.toStdString();
    const std::string floorProgram = BENCH_STARTUP_FLOOR;
    const std::string where = folder.path().toStdString();
    const auto run = [&](bool shared) {
        onShared(shared);
        const double ms = display.run(korvelind, {}, where);
        removeLocks();
        return ms;
    };
    // First starts: Korvelind creates the files' databases; every program reaches the cache.
    for (int warm = 0; warm < 2; ++warm) {
        display.run(floorProgram, {}, where);
        run(false);
        run(true);
    }
    std::vector<double> files, shared, floor;
    for (int i = 0; i < runs; ++i) {
        floor.push_back(display.run(floorProgram, {}, where));
        files.push_back(run(false));
        shared.push_back(run(true));
    }
    for (const std::vector<double>* times : {&files, &shared, &floor})
        if (*std::min_element(times->begin(), times->end()) < 0) {
            std::printf("a program showed no full frame\n");
            return 1;
        }
    const auto show = [](const char* what, const std::vector<double>& times) {
        std::printf("%-36s median %6.1f ms  (min %6.1f)\n", what, median(times),
                    *std::min_element(times.begin(), times.end()));
    };
    show("floor (minimal Qt window)", floor);
    show("Korvelind on the files", files);
    show("Korvelind on the shared database", shared);
    const double ratio = median(shared) / median(files);
    std::printf("files / floor %.2f; shared / floor %.2f\n", median(files) / median(floor),
                median(shared) / median(floor));
    std::printf("shared / files %.2f (goal <= 1.20) %s, %d runs each, interleaved\n", ratio,
                ratio <= 1.2 ? "MET" : "NOT MET", runs);

    // What the shared start's thread does meanwhile, timed here on fresh connections (libpq
    // is loaded in this process already; in the program the thread also loads it).
    std::vector<double> checks;
    for (int i = 0; i < 11; ++i) {
        BenchStore seat(database.uri());
        QElapsedTimer timer;
        timer.start();
        if (!seat.store.prepare().isEmpty())
            return 1;
        checks.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("the shared start's check on its thread (connection, password exchange, "
                "prepare): median %.1f ms\n",
                median(checks));
    return 0;
}
