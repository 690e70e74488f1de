// The main database under kill -9: a child process (this program, started as a worker) runs a
// backup, an automatic backup, a restore or registrations and is killed at a random moment. Afterwards the database
// is always whole and either fully old or fully new, every subject has both rows, the next
// start finds nothing half-made left behind, and a backup file is either the old one or whole.
// Further cases back up while another program writes the database in WAL mode, and in a
// process that may write only small files, as on a full disk.

#include "AutomaticBackup.h"
#include "Backup.h"
#include "BackupTexts.h"
#include "Database.h"
#include "FileBytes.h"
#include "DatabaseFiles.h"
#include "PublishedFile.h"
#include "Store.h"
#include "SubjectRegistration.h"
#include "TestProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#endif

namespace {

// ---- the worker side: runs in the child process until it is killed ----------------------

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

int runWorker(const QStringList& args)
{
    const QString kind = args.value(0);
    if (kind == "backup") { // backup <database> <target>: one backup after another
        say("ready");
        for (;;)
            if (!Backup::makeBackup(args.value(1), args.value(2)).isEmpty())
                return 2;
    }
    if (kind == "autobackup") { // autobackup <database> <folder>: the backup of one day after another
        say("ready");
        const QDateTime first(QDate(2024, 3, 1), QTime(18, 0));
        for (int day = 0;; ++day)
            if (!AutomaticBackup::write(args.value(1), args.value(2), first.addDays(day)).isEmpty())
                return 2;
    }
    if (kind == "smalldisk") { // smalldisk <database> <target> <bytes>: files stop growing
#ifndef Q_OS_WIN
        // Writing past the limit fails as on a full disk (EFBIG) instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(args.value(3).toLongLong()), rlim_t(args.value(3).toLongLong())};
        ::setrlimit(RLIMIT_FSIZE, &limit);
#endif
        const QString fault = Backup::makeBackup(args.value(1), args.value(2));
        std::printf("%s\n", fault.toUtf8().constData());
        return 0;
    }
    if (kind == "restore") { // restore <source> <database>: one restore
        say("ready");
        return Backup::restoreBackup(args.value(1), args.value(2)).isEmpty() ? 0 : 2;
    }
    if (kind == "register") { // register <program folder> <first code>: one subject after another
        ScriptedDesktopServices services;
        AppContext context(services, args.value(1));
        say("ready");
        for (int code = args.value(2).toInt();; ++code) {
            Subject subject;
            subject.code = QString::number(code);
            subject.firstName = QStringLiteral("نام %1").arg(code);
            if (!StoreNewSubject(context.store(), subject).stored)
                return 2;
        }
    }
    if (kind == "walwriter") { // walwriter <database>: writes subjects in WAL mode
        sqlite3* db = nullptr;
        if (sqlite3_open(QFile::encodeName(args.value(1)).constData(), &db) != SQLITE_OK)
            return 2;
        sqlite3_busy_timeout(db, 5000);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        say("ready");
        for (int code = 100000;; ++code) {
            const QByteArray sql = QStringLiteral(
                "BEGIN IMMEDIATE; INSERT INTO IDE (Code, Tahsil) VALUES ('%1', printf('%.3000c', 'w'));"
                "INSERT INTO Answer (Code) VALUES ('%1'); COMMIT;").arg(code).toUtf8();
            if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    return 3;
}

// ---- the test side -----------------------------------------------------------------------

// A worker started from this test program, killed or awaited.
class Worker
{
public:
    explicit Worker(const QStringList& args)
    {
        m_process.setProgram(QCoreApplication::applicationFilePath());
        m_process.setArguments(QStringList{"worker"} + args);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
    }
    ~Worker()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool waitUntilReady()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(10000))
                return false;
        return m_process.readLine().trimmed() == "ready";
    }
    // False when the worker had already ended by itself (a restore may finish first).
    bool killAfter(qint64 microseconds)
    {
        QThread::usleep(quint64(microseconds));
        const bool running = m_process.state() == QProcess::Running
            && !m_process.waitForFinished(0);
        m_process.kill();
        m_process.waitForFinished();
        return running;
    }
    QString output()
    {
        m_process.waitForFinished(60000);
        return QString::fromUtf8(m_process.readAllStandardOutput()).trimmed();
    }
    int waitForExit()
    {
        m_process.waitForFinished(60000);
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

private:
    QProcess m_process;
};

QStringList hiddenOrJournalFiles(const QString& folder)
{
    QStringList found;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith('.') || name.endsWith("-journal") || name.endsWith("-wal")
            || name.endsWith("-shm") || name.contains(".creating"))
            found << name;
    return found;
}

// Subjects of a database file read on a private connection: the IDE codes, and whether every
// subject has exactly one Answer row and the file passes SQLite's integrity check.
struct Census
{
    QStringList codes;
    bool paired = false;
    bool intact = false;
};

Census census(const QString& path)
{
    Census result;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        const auto text = [db](const char* sql) {
            sqlite3_stmt* statement = nullptr;
            QString value;
            if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK
                && sqlite3_step(statement) == SQLITE_ROW)
                value = QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            sqlite3_finalize(statement);
            return value;
        };
        result.intact = text("PRAGMA integrity_check") == "ok";
        result.codes = text("SELECT group_concat(Code) FROM (SELECT Code FROM IDE ORDER BY Code)")
                           .split(',', Qt::SkipEmptyParts);
        result.paired = text("SELECT group_concat(Code) FROM (SELECT Code FROM Answer ORDER BY Code)")
                            .split(',', Qt::SkipEmptyParts)
            == result.codes;
    }
    sqlite3_close(db);
    return result;
}

// Kills per case: a few for every test run, many for a soak (KORVELIND_KILLS=500).
int kills(int usual)
{
    return qEnvironmentVariableIsSet("KORVELIND_KILLS") ? qEnvironmentVariableIntValue("KORVELIND_KILLS")
                                                        : usual;
}

quint32 seed()
{
    static const quint32 value = qEnvironmentVariableIsSet("KORVELIND_KILL_SEED")
        ? quint32(qEnvironmentVariableIntValue("KORVELIND_KILL_SEED"))
        : QRandomGenerator::system()->generate();
    return value;
}

} // namespace

class TestKills : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qInfo("kill moments drawn with KORVELIND_KILL_SEED=%u", seed()); }
    void killDuringBackup();
    void killDuringAutomaticBackup();
    void killDuringRestore();
    void killDuringRegistration();
    void backupWhileAnotherProgramWritesInWalMode();
    void killedBackupLeavesNoHiddenCopyAtTheTarget();
    void backupOnAFullDisk();

private:
    QRandomGenerator m_random{seed()};
};

void TestKills::killDuringBackup()
{
    TestProgramFolder folder;
    folder.growTo(3 * Backup::blockSize);
    const QString database = folder.context().mainDatabase();
    const QString back = folder.context().backupFolder();
    QDir().mkpath(back);
    const QString target = QDir(back).filePath("kept.mdbB");
    QCOMPARE(Backup::makeBackup(database, target), QString());
    folder.closeConnections();
    const QByteArray live = readFile(database);

    int leftovers = 0;
    const int rounds = kills(12);
    for (int round = 0; round < rounds; ++round) {
        Worker worker({"backup", database, target});
        QVERIFY(worker.waitUntilReady());
        QVERIFY2(worker.killAfter(m_random.bounded(60000)), "the backups stopped by themselves");
        // The backup file is the old one or a whole new one (here: the same bytes).
        QCOMPARE(readFile(target), live);
        QCOMPARE(readFile(database), live);
        leftovers += hiddenOrJournalFiles(back).size();
        QCOMPARE(DatabaseFiles::prepare(folder.context()), QString());
        QCOMPARE(hiddenOrJournalFiles(back), QStringList());
        folder.closeConnections();
        QCOMPARE(hiddenOrJournalFiles(QFileInfo(database).path()), QStringList());
    }
    qInfo("half-made backup copies found and removed at the next start: %d of %d kills",
          leftovers, rounds);
}

// Automatic backups, each followed by the removal of those no longer kept, killed at random:
// the live file stays whole, and every backup in the folder is whole (no half-made one under a
// backup's name); what a killed copy left is removed at the next start.
void TestKills::killDuringAutomaticBackup()
{
    TestProgramFolder folder;
    folder.growTo(3 * Backup::blockSize);
    folder.closeConnections();
    const QString database = folder.context().mainDatabase();
    const QString backups = folder.context().automaticBackupFolder();
    const QByteArray live = readFile(database);

    int seen = 0;
    int leftovers = 0;
    const int rounds = kills(12);
    for (int round = 0; round < rounds; ++round) {
        Worker worker({"autobackup", database, backups});
        QVERIFY(worker.waitUntilReady());
        QVERIFY2(worker.killAfter(m_random.bounded(300000)), "the backups stopped by themselves");
        QCOMPARE(readFile(database), live);
        const QStringList names = QDir(backups).entryList({"*.mdbB"}, QDir::Files);
        QVERIFY(names.size() <= AutomaticBackup::dailyKept + AutomaticBackup::weeklyKept);
        for (const QString& name : names) {
            QVERIFY2(AutomaticBackup::takenAt(name).isValid(), qPrintable(name));
            QCOMPARE(readFile(QDir(backups).filePath(name)), live);
        }
        seen += names.size();
        leftovers += hiddenOrJournalFiles(backups).size();
        QCOMPARE(DatabaseFiles::prepare(folder.context()), QString());
        folder.closeConnections();
        QCOMPARE(hiddenOrJournalFiles(backups), QStringList());
        QCOMPARE(hiddenOrJournalFiles(QFileInfo(database).path()), QStringList());
    }
    qInfo("automatic backups killed %d times: %d whole backups found, %d half-made copies "
          "removed at the next start", rounds, seen, leftovers);
}

void TestKills::killDuringRestore()
{
    // The live database has subjects 1..n; the backup has other subjects (from 5001 on).
    TestProgramFolder source;
    source.growTo(3 * Backup::blockSize, 5001);
    source.closeConnections();
    TestProgramFolder folder;
    folder.growTo(Backup::blockSize);
    folder.closeConnections();
    const QString database = folder.context().mainDatabase();
    const QString backup = QDir(folder.path()).filePath("kept.mdbB");
    QVERIFY(QFile::copy(source.context().mainDatabase(), backup));
    const QString pristine = QDir(folder.path()).filePath("pristine.mdb");
    QVERIFY(QFile::copy(database, pristine));
    const Census before = census(database);
    const Census after = census(backup);
    QVERIFY(before.intact && before.paired && after.intact && after.paired);

    // How long one restore takes from the worker's start signal, to spread the kills over.
    qint64 span = 0;
    for (int run = 0; run < 2; ++run) {
        QFile::remove(database);
        QVERIFY(QFile::copy(pristine, database));
        QElapsedTimer timer;
        Worker worker({"restore", backup, database});
        QVERIFY(worker.waitUntilReady());
        timer.start();
        QCOMPARE(worker.waitForExit(), 0);
        span = qMax(span, timer.nsecsElapsed() / 1000);
        QCOMPARE(census(database).codes, after.codes);
    }

    int oldKept = 0;
    int leftovers = 0;
    const int rounds = kills(15);
    for (int round = 0; round < rounds; ++round) {
        QFile::remove(database);
        QVERIFY(QFile::copy(pristine, database));
        Worker worker({"restore", backup, database});
        QVERIFY(worker.waitUntilReady());
        worker.killAfter(m_random.bounded(span + span / 4 + 1));
        leftovers += hiddenOrJournalFiles(QFileInfo(database).path()).size();
        // The next start: whole, fully old or fully new, both rows of every subject, nothing
        // half-made left beside it.
        QCOMPARE(DatabaseFiles::prepare(folder.context()), QString());
        folder.closeConnections();
        const Census now = census(database);
        QVERIFY(now.intact);
        QVERIFY(now.paired);
        QVERIFY2(now.codes == before.codes || now.codes == after.codes,
                 qPrintable(QString("%1 subjects").arg(now.codes.size())));
        oldKept += now.codes == before.codes ? 1 : 0;
        QCOMPARE(hiddenOrJournalFiles(QFileInfo(database).path()), QStringList());
        QCOMPARE(census(backup).codes, after.codes); // the backup file is only read
    }
    qInfo("restore killed %d times over %lld us: old database kept %d times, new one %d times; "
          "half-made copies removed at the next start after %d kills",
          rounds, span, oldKept, rounds - oldKept, leftovers);
}

void TestKills::killDuringRegistration()
{
    TestProgramFolder folder;
    folder.closeConnections();
    const QString database = folder.context().mainDatabase();
    int next = 1;
    int stored = 0;
    for (int round = 0, rounds = kills(15); round < rounds; ++round) {
        Worker worker({"register", folder.path(), QString::number(next)});
        QVERIFY(worker.waitUntilReady());
        QVERIFY2(worker.killAfter(m_random.bounded(40000)), "registration stopped by itself");
        QCOMPARE(DatabaseFiles::prepare(folder.context()), QString());
        folder.closeConnections();
        const Census now = census(database);
        QVERIFY(now.intact);
        QVERIFY2(now.paired, "a subject has one row without the other");
        QVERIFY(now.codes.size() >= stored);
        stored = int(now.codes.size());
        next += 100000; // each worker starts on codes of its own
        QCOMPARE(hiddenOrJournalFiles(QFileInfo(database).path()), QStringList());
    }
    QVERIFY(stored > 0);
}

void TestKills::backupWhileAnotherProgramWritesInWalMode()
{
    TestProgramFolder folder;
    folder.growTo(Backup::blockSize);
    folder.closeConnections();
    const QString database = folder.context().mainDatabase();
    Worker writer({"walwriter", database});
    QVERIFY(writer.waitUntilReady());
    QTRY_VERIFY(census(database).codes.size() > 300); // the writer is busy writing

    // The program's connection cannot switch the file back while the writer holds it.
    QCOMPARE(Database::journalMode(Database::connection(database)), QString("wal"));
    int previous = 0;
    for (int round = 0; round < 4; ++round) {
        const QString target = QDir(folder.path()).filePath(QString("wal-%1.mdbB").arg(round));
        Backup::CopyReport report;
        QCOMPARE(Backup::makeBackup(database, target, {}, &report), QString());
        QCOMPARE(report.method, Backup::Method::SqliteBackup);
        QCOMPARE(Backup::checkCopy(target), QString()); // a plain rollback-journal file
        QCOMPARE(DatabaseFiles::checkMainDatabase(target), QString());
        const Census copy = census(target);
        QVERIFY(copy.intact);
        QVERIFY(copy.paired);
        QVERIFY(copy.codes.size() >= previous);
        previous = int(copy.codes.size());
        QVERIFY(!QFileInfo::exists(target + "-wal"));
    }
    writer.killAfter(0);
    folder.closeConnections();
}

// A copy with a name from its start (as on a stick or share without unnamed files; here
// because SQLite writes the copy of a WAL file by name) stays hidden beside the target when
// the backup is killed. The next backup to that folder, under another name as the default
// names are, removes it first; files of the user's that merely look alike stay.
void TestKills::killedBackupLeavesNoHiddenCopyAtTheTarget()
{
    TestProgramFolder folder;
    folder.growTo(3 * Backup::blockSize);
    folder.closeConnections();
    const QString database = folder.context().mainDatabase();
    const QString stick = QDir(folder.path()).filePath("stick");
    QDir().mkpath(stick);
    const QStringList theirs = {".kept.mdbB.part-a1b2c3.txt", ".notes.txt.part-a1B2c3",
                                "kept.mdbB.part-a1b2c3", ".notes.txt"};
    for (const QString& name : theirs)
        writeFile(QDir(stick).filePath(name), "the user's");
    const auto hiddenIn = [&stick] {
        QStringList names = QDir(stick).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        names.removeIf([](const QString& name) { return !name.startsWith('.'); });
        return names;
    };
    QStringList hiddenOfTheirs = hiddenIn();
    Worker writer({"walwriter", database});
    QVERIFY(writer.waitUntilReady());
    QTRY_VERIFY(census(database).codes.size() > 300);

    // Kills go on until some of them have left a hidden copy (most do; a kill between two
    // backups leaves none).
    int leftovers = 0;
    int rounds = 0;
    const int wanted = kills(3);
    for (; leftovers < wanted && rounds < 20 * wanted; ++rounds) {
        const QString name = QString("killed-%1.mdbB").arg(rounds);
        Worker worker({"backup", database, QDir(stick).filePath(name)});
        QVERIFY(worker.waitUntilReady());
        QVERIFY2(worker.killAfter(m_random.bounded(60000)), "the backups stopped by themselves");
        for (const QString& hidden : hiddenIn())
            leftovers += hidden.startsWith("." + name) && PublishedFile::isTemporaryName(hidden);
        const QString target = QDir(stick).filePath(QString("next-%1.mdbB").arg(rounds));
        QCOMPARE(Backup::makeBackup(database, target), QString());
        QCOMPARE(hiddenIn(), hiddenOfTheirs);
        QVERIFY(census(target).intact);
    }
    writer.killAfter(0);
    folder.closeConnections();
    qInfo("hidden copies beside the target after %d kills: %d, each removed by the next backup",
          rounds, leftovers);
    QVERIFY(leftovers >= wanted);
}

// The copy cannot grow past 1 MB: the backup says the disk is full, in Persian, and leaves the
// old backup and no half-made copy behind.
void TestKills::backupOnAFullDisk()
{
#ifdef Q_OS_WIN
    QSKIP("no file size limit for a process here");
#endif
    TestProgramFolder folder;
    folder.growTo(3 * Backup::blockSize);
    folder.closeConnections();
    const QString database = folder.context().mainDatabase();
    const QString back = folder.context().backupFolder();
    QDir().mkpath(back);
    const QString target = QDir(back).filePath("kept.mdbB");
    writeFile(target, "the old backup");
    Worker worker({"smalldisk", database, target, QString::number(Backup::blockSize)});
    QCOMPARE(worker.output(), BackupTexts::diskFull());
    QCOMPARE(readFile(target), QByteArray("the old backup"));
    QCOMPARE(QDir(back).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.mdbB"});
}

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "worker") == 0) {
        QCoreApplication app(argc, argv);
        return runWorker(app.arguments().mid(2));
    }
    QCoreApplication app(argc, argv);
    TestKills test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_kills.moc"
