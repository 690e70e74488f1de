// The copy that backup and restore run on: an exact, checked copy of a real database made
// under a read transaction, the window served meanwhile, and a failed copy that leaves the
// destination as it was with a Persian message.

#include "Backup.h"
#include "BackupTexts.h"
#include "Database.h"
#include "FileBytes.h"
#include "TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <cerrno>

namespace {

// Lists every entry of a folder, hidden ones too but never . or .., so a test can assert that
// nothing was left beside a copy.
QStringList folderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestCopy : public QObject
{
    Q_OBJECT

private slots:
    void exactCopyInBlocks_data();
    void exactCopyInBlocks();
    void writersWaitForTheCopy();
    void failureLeavesDestination_data();
    void failureLeavesDestination();
    void checkCopy_data();
    void checkCopy();
    void systemErrorsInPersian_data();
    void systemErrorsInPersian();
};

void TestCopy::exactCopyInBlocks_data()
{
    QTest::addColumn<qint64>("size");         // at least this large
    QTest::addColumn<QByteArray>("existing"); // already at the target
    // Inside a transaction the program's connection already has, the copy reads through
    // SQLite's own handle rather than the kernel's copy.
    QTest::addColumn<bool>("inTransaction");
    QTest::newRow("fresh database") << qint64(0) << QByteArray() << false;
    // Two and a half blocks, so the data does not end on a block boundary.
    QTest::newRow("several blocks") << 5 * Backup::blockSize / 2 << QByteArray() << false;
    // Three blocks of 'x' at the target, longer than a fresh database: an exact copy must not
    // leave the old file's tail behind.
    QTest::newRow("over a larger file") << qint64(0) << QByteArray(3 * Backup::blockSize, 'x') << false;
    // Same size as the second row, but inside a transaction that the program's own connection
    // opens before the copy.
    QTest::newRow("several blocks, in a transaction")
        << 5 * Backup::blockSize / 2 << QByteArray() << true;
}

void TestCopy::exactCopyInBlocks()
{
    QFETCH(qint64, size);
    QFETCH(QByteArray, existing);
    QFETCH(bool, inTransaction);
    TestProgramFolder folder;
    folder.growTo(size);
    const QString database = folder.context().mainDatabase();
    const QString target = QDir(folder.path()).filePath("Back/copy.mdbB");
    QDir(folder.path()).mkdir("Back");
    if (!existing.isEmpty())
        writeFile(target, existing);

    // A queued event runs while the copy is in progress, not only after it.
    bool eventRan = false;
    bool ranDuringCopy = false;
    // A zero-delay single shot runs only when events are processed, and the test spins no loop of
    // its own here, so eventRan being set when makeBackup returns means the copy served events
    // while it worked.
    QTimer::singleShot(0, this, [&] { eventRan = true; });
    qint64 lastDone = 0;
    qint64 total = 0;
    Backup::CopyOptions options;
    // Every call must report more bytes done than the call before; the last total is kept to check
    // that the final call covers everything.
    options.progress = [&](qint64 done, qint64 all) {
        QVERIFY(done > lastDone);
        lastDone = done;
        total = all;
    };
    Backup::CopyReport report;
    // BEGIN before and COMMIT after put the whole copy inside the program connection's
    // transaction.
    if (inTransaction)
        folder.exec("BEGIN");
    QCOMPARE(Backup::makeBackup(database, target, options, &report), QString());
    ranDuringCopy = eventRan;
    if (inTransaction)
        folder.exec("COMMIT");

    QVERIFY(ranDuringCopy);
    // The byte copy is expected in every row, the in-transaction one included.
    QCOMPARE(report.method, Backup::Method::Bytes);
    QCOMPARE(lastDone, total);
    QCOMPARE(readFile(target), readFile(database));
    QCOMPARE(Backup::checkCopy(target), QString());
    // Only copy.mdbB remains: an older file there is replaced under that name, and no side file is
    // left.
    QCOMPARE(folderEntries(QFileInfo(target).path()), QStringList{"copy.mdbB"});
}

// Another connection that writes while the copy runs must wait, so the backup holds the
// database exactly as it was when the copy began; afterwards writers get in again.
void TestCopy::writersWaitForTheCopy()
{
    TestProgramFolder folder;
    // Three blocks give the copy more data to work through while the other connection tries to
    // write.
    folder.growTo(3 * Backup::blockSize);
    const QString database = folder.context().mainDatabase();
    const int subjects = folder.scalar("SELECT count(*) FROM IDE").toInt();
    // A unique connection name keeps addDatabase clear of connections already open; the block
    // below ends so the handle is gone before removeDatabase.
    const QString name = QUuid::createUuid().toString();
    QString writeError;
    const QString target = QDir(folder.path()).filePath("copy.mdbB");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", name);
        other.setDatabaseName(database);
        // With no busy timeout, a blocked write fails at once with a locked error instead of
        // stalling inside the callback.
        other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        QVERIFY(other.open());
        Backup::CopyOptions options;
        // Tries an insert at each progress call until one fails; an insert that got through would
        // show up in the counts checked after the copy.
        options.progress = [&](qint64, qint64) {
            QSqlQuery query(other);
            if (writeError.isEmpty() && !query.exec("INSERT INTO IDE (Code) VALUES ('x')"))
                writeError = query.lastError().text();
        };
        QCOMPARE(Backup::makeBackup(database, target, options), QString());
        QVERIFY2(writeError.contains("locked"), qPrintable(writeError));
        QSqlQuery query(other);
        // Once makeBackup returns, the same connection can write again, so the lock is gone.
        QVERIFY2(query.exec("INSERT INTO IDE (Code) VALUES ('y')"), qPrintable(query.lastError().text()));
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
    QCOMPARE(folder.scalar("SELECT count(*) FROM IDE").toInt(), subjects + 1);
    Database::close(database);
    QSqlDatabase copy = Database::connection(target);
    QSqlQuery count(copy);
    QVERIFY(count.exec("SELECT count(*) FROM IDE") && count.next());
    QCOMPARE(count.value(0).toInt(), subjects);
    // The query and the handle are dropped before closing, so nothing still uses the copy's
    // connection.
    count = QSqlQuery();
    copy = QSqlDatabase();
    Database::close(target);
}

void TestCopy::failureLeavesDestination_data()
{
    QTest::addColumn<QString>("target"); // relative to the program folder
    QTest::addColumn<QString>("message");
    QTest::newRow("folder missing") << "nowhere/copy.mdbB" << BackupTexts::folderMissing();
    QTest::newRow("target is a folder") << "Back" << BackupTexts::targetIsFolder();
    QTest::newRow("target is the database")
        << "DBKorvelind/DBKorvelind.mdb" << BackupTexts::targetIsDatabase();
    // The locked folder is made read-only below and holds an older copy.mdbB that must survive the
    // failed copy.
    QTest::newRow("folder not writable") << "locked/copy.mdbB" << BackupTexts::noPermission();
}

void TestCopy::failureLeavesDestination()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    TestProgramFolder folder;
    QDir dir(folder.path());
    dir.mkdir("Back");
    dir.mkdir("locked");
    writeFile(dir.filePath("locked/copy.mdbB"), "old");
    // The owner may read and enter the folder but not write to it, so no file can be created or
    // replaced inside.
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    // Rights that ignore permission bits would let the write succeed, so in that case only the
    // locked row is skipped.
    if (target.startsWith("locked") && QFileInfo(dir.filePath("locked")).isWritable())
        QSKIP("running with rights that ignore folder permissions");
    const QString database = folder.context().mainDatabase();
    const QByteArray before = readFile(database);
    const QStringList lockedBefore = folderEntries(dir.filePath("locked"));

    QCOMPARE(Backup::makeBackup(database, dir.filePath(target)), message);
    QCOMPARE(readFile(database), before);
    QCOMPARE(folderEntries(dir.filePath("locked")), lockedBefore);
    QCOMPARE(readFile(dir.filePath("locked/copy.mdbB")), QByteArray("old"));
    // Back stays empty: naming a folder as the target must not put a file inside it.
    QVERIFY(folderEntries(dir.filePath("Back")).isEmpty());
    // Gives write rights back, so the folder's entries can be deleted again.
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestCopy::checkCopy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("whole");
    QTest::newRow("database") << "database" << true;
    QTest::newRow("cut short") << "cut" << false;
    QTest::newRow("one page too long") << "long" << false;
    QTest::newRow("text") << "text" << false;
    QTest::newRow("empty") << "empty" << false;
    QTest::newRow("WAL header") << "wal" << false;
}

void TestCopy::checkCopy()
{
    QFETCH(QString, kind);
    QFETCH(bool, whole);
    TestProgramFolder folder;
    folder.addSubject("1");
    folder.closeConnections();
    QByteArray bytes = readFile(folder.context().mainDatabase());
    // The row name gives 4096 bytes as one page; for "wal", header bytes 18 and 19, SQLite's write
    // and read format versions, become 2, which marks WAL mode.
    if (kind == "cut")
        bytes.chop(4096);
    else if (kind == "long")
        bytes.append(QByteArray(4096, '\0'));
    else if (kind == "text")
        bytes = QByteArray("SQLite format 3 but not really\n").repeated(200);
    else if (kind == "empty")
        bytes.clear();
    else if (kind == "wal")
        bytes[18] = bytes[19] = 2;
    const QString path = QDir(folder.path()).filePath("probe.mdbB");
    writeFile(path, bytes);
    QCOMPARE(Backup::checkCopy(path).isEmpty(), whole);
}

void TestCopy::systemErrorsInPersian_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");
    QTest::newRow("disk full") << int(ENOSPC) << BackupTexts::diskFull();
    QTest::newRow("file too large") << int(EFBIG) << BackupTexts::diskFull();
    QTest::newRow("read-only disk") << int(EROFS) << BackupTexts::noPermission();
    QTest::newRow("no rights") << int(EACCES) << BackupTexts::noPermission();
    QTest::newRow("input/output") << int(EIO) << BackupTexts::diskFault();
}

void TestCopy::systemErrorsInPersian()
{
    QFETCH(int, error);
    QFETCH(QString, message);
    QCOMPARE(Backup::describeSystemError(error), message);
}

QTEST_MAIN(TestCopy)
#include "test_copy.moc"
