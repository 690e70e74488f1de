// Restore from files that must be refused (with a Persian message naming what is wrong and
// the database left exactly as it was) and from files that must be taken whole, including a
// backup whose newest rows still sit in the "-wal" beside it, and a database whose own stale
// "-wal" must not be played into the restored file.

#include "Backup.h"
#include "BackupTexts.h"
#include "Database.h"
#include "FileBytes.h"
#include "DatabaseFiles.h"
#include "TestMainDatabase.h"
#include "TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

// Runs statements on a file through a connection of its own. With keepWal, the connection
// leaves its "-wal" beside the file when it closes, as a program killed in WAL mode does.
void run(const QString& path, const QString& sql, bool keepWal = false)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    if (keepWal)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QByteArray message = error ? QByteArray(error) : QByteArray();
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, message.constData());
}

// Subjects with codes from..to, each with both rows.
QString subjects(int from, int to)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < %2) INSERT INTO IDE (Code) SELECT i FROM n; "
                          "WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < %2) INSERT INTO Answer (Code) SELECT i FROM n;")
        .arg(from)
        .arg(to);
}

} // namespace

Q_DECLARE_METATYPE(Backup::Method)

class TestRestoreFiles : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        QVERIFY(m_folder->isValid());
        m_folder->addSubject("1");
        m_folder->addSubject("2");
        m_folder->closeConnections();
    }
    void cleanup() { m_folder.reset(); }

    void refused_data();
    void refused();
    void taken_data();
    void taken();

private:
    QString path(const QString& name) const { return QDir(m_folder->path()).filePath(name); }
    QString database() const { return m_folder->context().mainDatabase(); }
    // A backup of this program with subjects 1..n, made as the program makes them.
    QString goodBackup(const QString& name, int n)
    {
        const QString file = path(name);
        if (!DatabaseFiles::createMainDatabase(file))
            return QString();
        run(file, subjects(1, n));
        return file;
    }
    int subjectCount()
    {
        const int count = m_folder->scalar("SELECT count(*) FROM IDE").toInt();
        m_folder->closeConnections();
        return count;
    }

    std::unique_ptr<TestProgramFolder> m_folder;
};

void TestRestoreFiles::refused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("named"); // the message must contain it
    const QString notBackup = BackupTexts::sourceNotBackup();
    QTest::newRow("text file") << "text" << notBackup;
    QTest::newRow("empty file") << "empty" << notBackup;
    QTest::newRow("cut in half") << "cut" << notBackup;
    QTest::newRow("column missing") << "ALTER TABLE IDE DROP COLUMN Sen" << "Sen";
    QTest::newRow("column of another program") << "ALTER TABLE IDE ADD COLUMN Note TEXT" << "note";
    QTest::newRow("trigger")
        << "CREATE TRIGGER wipe AFTER INSERT ON IDE BEGIN DELETE FROM Answer; END" << "wipe";
    QTest::newRow("view") << "CREATE VIEW everyone AS SELECT * FROM IDE" << "everyone";
    QTest::newRow("table of another program") << "CREATE TABLE Notes (x)" << "Notes";
    QTest::newRow("settings database") << "settings" << notBackup;
    QTest::newRow("missing") << "missing" << BackupTexts::sourceMissing();
    QTest::newRow("folder") << "folder" << BackupTexts::sourceNotRegular();
    QTest::newRow("named pipe") << "pipe" << BackupTexts::sourceNotRegular();
    QTest::newRow("device") << "device" << BackupTexts::sourceNotRegular();
    QTest::newRow("the database itself") << "itself" << BackupTexts::sourceIsDatabase();
}

void TestRestoreFiles::refused()
{
    QFETCH(QString, kind);
    QFETCH(QString, named);
    QString source = path("bad.mdbB");
    const QString good = goodBackup("good.mdbB", 5);
    if (kind == "text")
        writeFile(source, QByteArray("just some words, not a database\n").repeated(500));
    else if (kind == "empty")
        writeFile(source, QByteArray());
    else if (kind == "cut")
        writeFile(source, readFile(good).left(int(QFileInfo(good).size() / 2)));
    else if (kind == "settings")
        source = m_folder->context().settingsDatabase();
    else if (kind == "missing")
        source = path("Back/none.mdbB");
    else if (kind == "folder")
        source = m_folder->path();
    else if (kind == "device")
        source = QStringLiteral("/dev/zero");
    else if (kind == "itself")
        source = database();
    else if (kind == "pipe") {
#ifdef Q_OS_WIN
        QSKIP("no named pipes in the file system here");
#else
        QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
#endif
    } else {
        QVERIFY(QFile::copy(good, source));
        run(source, kind);
    }
    const QByteArray before = readFile(database());

    const QString fault = Backup::restoreBackup(source, database());
    QVERIFY2(fault.contains(named), qPrintable(fault));
    QVERIFY(!fault.contains(QLatin1String("SQL"), Qt::CaseInsensitive));
    QCOMPARE(readFile(database()), before);
    QCOMPARE(QDir(QFileInfo(database()).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"DBKorvelind.mdb"});
    QCOMPARE(subjectCount(), 2);
}

void TestRestoreFiles::taken_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("subjects");
    QTest::addColumn<Backup::Method>("method");
    QTest::newRow("backup made by the program") << "plain" << 40 << Backup::Method::Bytes;
    // 5 subjects in the file itself, 50 more only in the "-wal" beside it.
    QTest::newRow("newest rows in the -wal beside it") << "wal" << 55 << Backup::Method::SqliteBackup;
    QTest::newRow("database left a -wal of its own") << "stale" << 40 << Backup::Method::Bytes;
    // Another program keeps the database open in WAL mode, so it stays in that mode.
    QTest::newRow("database held in WAL mode") << "held" << 40 << Backup::Method::Bytes;
    QTest::newRow("extra index") << "CREATE INDEX IDE_Date ON IDE (Date)" << 40
                                 << Backup::Method::Bytes;
}

void TestRestoreFiles::taken()
{
    QFETCH(QString, kind);
    QFETCH(int, subjects);
    QFETCH(Backup::Method, method);
    const QString source = goodBackup("good.mdbB", kind == "wal" ? 5 : 40);
    if (kind == "wal") {
        run(source, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;" + ::subjects(6, 55),
            true);
        QVERIFY(QFileInfo(source + "-wal").size() > 0);
    } else if (kind == "stale") {
        // The live database ran in WAL mode and its "-wal" holds rows of its own: played into
        // the restored file they would mix two databases.
        run(database(), "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;" + ::subjects(3, 900),
            true);
        QVERIFY(QFileInfo(database() + "-wal").size() > 0);
    } else if (kind != "plain" && kind != "held") {
        run(source, kind);
    }
    sqlite3* holder = nullptr;
    if (kind == "held") {
        m_folder->closeConnections();
        QCOMPARE(sqlite3_open(QFile::encodeName(database()).constData(), &holder), SQLITE_OK);
        QCOMPARE(sqlite3_exec(holder, ("PRAGMA journal_mode=WAL;" + ::subjects(3, 70)).toUtf8().constData(),
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
    }
    const QByteArray sourceBytes = readFile(source);
    const QByteArray sourceWal = readFile(source + "-wal");
    // What the database holds before the restore (in WAL mode, rows in its "-wal" too).
    const int replaced = subjectCount();
    const QString safetyCopy = QDir(m_folder->path()).filePath("before restore.mdbB");

    Backup::CopyReport report;
    const QString fault = Backup::restoreBackup(source, database(), {}, &report, safetyCopy);
    sqlite3_close(holder);
    QCOMPARE(fault, QString());
    QCOMPARE(report.method, method);
    QCOMPARE(QDir(QFileInfo(database()).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"DBKorvelind.mdb"});
    // The data replaced is kept whole, as a plain database file like any backup.
    QCOMPARE(Backup::checkCopy(safetyCopy), QString());
    QCOMPARE(DatabaseFiles::checkMainDatabase(safetyCopy), QString());
    {
        TestMainDatabase kept(safetyCopy);
        QCOMPARE(kept.scalar("SELECT count(*) FROM IDE").toInt(), replaced);
    }
    QCOMPARE(Backup::checkCopy(database()), QString());
    QCOMPARE(subjectCount(), subjects);
    QCOMPARE(m_folder->scalar("SELECT count(*) FROM Answer").toInt(), subjects);
    QCOMPARE(m_folder->scalar("PRAGMA integrity_check").toString(), QString("ok"));
    m_folder->closeConnections();
    // The chosen file is only read.
    QCOMPARE(readFile(source), sourceBytes);
    QCOMPARE(readFile(source + "-wal"), sourceWal);
}

QTEST_MAIN(TestRestoreFiles)
#include "test_restore_files.moc"
