// Upgrades keep the data: the database files of the previous release (made by its build and
// kept in release-2.2/) are brought up to date in one transaction after a copy is kept beside
// each; a file of a newer release is refused and left as it is; a step that fails changes
// nothing.
#include "AppContext.h"
#include "DatabaseFiles.h"
#include "DatabaseSchema.h"
#include "DatabaseUpgrade.h"
#include "ScriptedDesktopServices.h"
#include "SqliteFile.h"
#include "SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using DatabaseSchema::File;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Every row of every table, as text, in stored order: what must survive an upgrade.
QStringList rowsOf(const QString& path)
{
    const SqliteFile file(path, SQLITE_OPEN_READONLY, 1000);
    QStringList tables;
    {
        SqliteStatement query(file.handle(),
                              "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
        while (query.next())
            tables << query.text(0);
    }
    QStringList rows;
    for (const QString& table : tables) {
        const QByteArray sql = QStringLiteral("SELECT quote(\"%1\".rowid), * FROM \"%1\"")
                                   .arg(table).toUtf8();
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(file.handle(), sql.constData(), -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList fields{table};
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                fields << QString::fromUtf8(reinterpret_cast<const char*>(
                                                sqlite3_column_text(statement, column)),
                                            sqlite3_column_bytes(statement, column));
            rows << fields.join(QLatin1Char('|'));
        }
        sqlite3_finalize(statement);
    }
    return rows;
}

int versionOf(const QString& path)
{
    const SqliteFile file(path, SQLITE_OPEN_READONLY, 1000);
    return DatabaseSchema::versionOf(file.handle());
}

void run(const QString& path, const char* sql)
{
    const SqliteFile file(path, SQLITE_OPEN_READWRITE, 1000);
    QCOMPARE(sqlite3_exec(file.handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
}

QStringList columnsOf(const QString& path, const char* table)
{
    const SqliteFile file(path, SQLITE_OPEN_READONLY, 1000);
    SqliteStatement query(file.handle(), "SELECT name FROM pragma_table_info(?)");
    query.bind(1, QString::fromLatin1(table));
    QStringList columns;
    while (query.next())
        columns << query.text(0);
    return columns;
}

// A program folder holding the previous release's three files.
struct PreviousRelease
{
    QTemporaryDir dir;
    ScriptedDesktopServices services;
    AppContext context{services, dir.path()};

    PreviousRelease()
    {
        const QString fixture = QFINDTESTDATA("release-2.2");
        QDir().mkpath(QFileInfo(context.mainDatabase()).absolutePath());
        for (const QString& target :
             {context.mainDatabase(), context.settingsDatabase(), context.logoDatabase()}) {
            const QString source =
                QDir(fixture).filePath(QDir(dir.path()).relativeFilePath(target));
            QFile::copy(source, target);
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    QList<QPair<QString, File>> files() const
    {
        return {{context.mainDatabase(), File::Main},
                {context.settingsDatabase(), File::Settings},
                {context.logoDatabase(), File::Logo}};
    }
};

} // namespace

class TestDatabaseUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void previousReleaseIsBroughtUpToDate()
    {
        PreviousRelease folder;
        QMap<QString, QStringList> rowsBefore;
        for (const auto& [path, kind] : folder.files()) {
            QCOMPARE(versionOf(path), 0);
            rowsBefore[path] = rowsOf(path);
        }
        QVERIFY(rowsBefore[folder.context.mainDatabase()].size() > 31); // subjects besides QU

        // The start sees work to do, prepare() does it.
        QCOMPARE(DatabaseFiles::inspect(folder.context).state,
                 DatabaseFiles::FoundFiles::State::Missing);
        QCOMPARE(DatabaseFiles::prepare(folder.context), QString());
        for (const auto& [path, kind] : folder.files()) {
            QCOMPARE(versionOf(path), DatabaseSchema::currentVersion(kind));
            QCOMPARE(rowsOf(path), rowsBefore[path]);
            // The copy kept beside it holds the file as it was.
            QCOMPARE(versionOf(DatabaseUpgrade::backupPath(path, 0)), 0);
            QCOMPARE(rowsOf(DatabaseUpgrade::backupPath(path, 0)), rowsBefore[path]);
        }
        QCOMPARE(DatabaseFiles::inspect(folder.context).state,
                 DatabaseFiles::FoundFiles::State::Usable);
        // Nothing half-made is left beside the files.
        QCOMPARE(DatabaseFiles::removeLeftovers(QFileInfo(folder.context.mainDatabase()).path()),
                 0);
        QCOMPARE(DatabaseFiles::removeLeftovers(folder.dir.path()), 0);
    }

    void freshFilesRecordTheCurrentVersion()
    {
        QTemporaryDir dir;
        ScriptedDesktopServices services;
        AppContext context(services, dir.path());
        QCOMPARE(DatabaseFiles::prepare(context), QString());
        QCOMPARE(versionOf(context.mainDatabase()), DatabaseSchema::currentVersion(File::Main));
        QCOMPARE(versionOf(context.settingsDatabase()),
                 DatabaseSchema::currentVersion(File::Settings));
        QCOMPARE(versionOf(context.logoDatabase()), DatabaseSchema::currentVersion(File::Logo));
        QVERIFY(!QFileInfo::exists(DatabaseUpgrade::backupPath(context.mainDatabase(), 0)));
    }

    void newerReleaseIsRefusedUntouched_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("main database") << 0;
        QTest::newRow("settings database") << 1;
        QTest::newRow("logo database") << 2;
    }

    void newerReleaseIsRefusedUntouched()
    {
        QFETCH(int, which);
        PreviousRelease folder;
        const auto [path, kind] = folder.files().at(which);
        const int newer = DatabaseSchema::currentVersion(kind) + 1;
        run(path, QStringLiteral("PRAGMA user_version = %1").arg(newer).toUtf8().constData());
        const QByteArray before = contents(path);

        const DatabaseFiles::FoundFiles found = DatabaseFiles::inspect(folder.context);
        QCOMPARE(found.state, DatabaseFiles::FoundFiles::State::Unusable);
        const QString message = DatabaseFiles::prepare(folder.context);
        QCOMPARE(message, found.message);
        QVERIFY2(message.contains(QStringLiteral("نسخه تازه تري از برنامه")), qPrintable(message));
        QVERIFY(message.contains(path));
        QCOMPARE(contents(path), before);
        // Nor is any other file upgraded meanwhile.
        for (const auto& [other, otherKind] : folder.files()) {
            QCOMPARE(versionOf(other), other == path ? newer : 0);
            QVERIFY(!QFileInfo::exists(DatabaseUpgrade::backupPath(other, 0)));
        }
        if (kind == File::Main) // nor is such a file taken as a backup to restore
            QVERIFY(!DatabaseFiles::checkMainDatabase(path).isEmpty());
    }

    void aStepAddsAColumnOrChangesNothing()
    {
        // The way a later release adds a column: one more step in the table.
        PreviousRelease folder;
        const QString path = folder.context.settingsDatabase();
        const QList<DatabaseSchema::Step> addsColumn = {
            {File::Settings, 1, {}},
            {File::Settings, 2, {"ALTER TABLE Theme ADD COLUMN chart INTEGER NOT NULL DEFAULT 1"}},
        };
        QCOMPARE(DatabaseUpgrade::bringUpToDate(path, File::Settings, addsColumn), QString());
        QCOMPARE(versionOf(path), 2);
        QCOMPARE(columnsOf(path, "Theme"), (QStringList{"check1", "chart"}));
        QCOMPARE(rowsOf(path).size(), 1);

        // A step that fails takes the earlier ones of the same upgrade back with it.
        const QByteArray upgraded = contents(path);
        QList<DatabaseSchema::Step> failing = addsColumn;
        failing << DatabaseSchema::Step{File::Settings, 3, {"ALTER TABLE Theme ADD COLUMN x TEXT"}}
                << DatabaseSchema::Step{File::Settings, 4, {"INSERT INTO NoSuchTable VALUES (1)"}};
        const QString fault = DatabaseUpgrade::bringUpToDate(path, File::Settings, failing);
        QVERIFY2(fault.contains(QStringLiteral("همان که بود")), qPrintable(fault));
        QCOMPARE(contents(path), upgraded);
        QCOMPARE(versionOf(path), 2);
        // The copy made before it is the file as it was.
        QCOMPARE(versionOf(DatabaseUpgrade::backupPath(path, 2)), 2);
        QCOMPARE(columnsOf(DatabaseUpgrade::backupPath(path, 2), "Theme"),
                 (QStringList{"check1", "chart"}));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseUpgrade)
#include "test_databaseupgrade.moc"
