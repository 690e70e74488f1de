/*
 * Creates the program's three SQLite files (main, settings and logo) when they are missing and
 * checks the ones present before the windows use them. prepare hands each path to prepareOne in
 * that order and stops at the first fault. prepareOne either builds the file through the given
 * create function or checks its tables on the shared connection. checkMainDatabase checks a file
 * on a scratch connection of its own. Creation passes createDatabaseFile two parallel lists: one
 * statement and one binding list per step.
 */
#include "DatabaseFiles.h"

#include "AppContext.h"
#include "Database.h"
#include "LogoTable.h"
#include "ScratchConnection.h"
#include "ShippedQuestions.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace DatabaseFiles {

namespace {

// Builds the file under a temporary name and moves it into place only when complete,
// so a failed creation never leaves a half-made database behind.
bool createFile(const QString& path, const QStringList& statements,
                const QList<QVariantList>& bindings, QString* error)
{
    // Empty text means success. The error pointer may be null, in which case the fault reaches the
    // caller only as false.
    const QString fault = createDatabaseFile(path, statements, bindings);
    if (!fault.isEmpty() && error)
        *error = fault;
    return fault.isEmpty();
}

// The header test comes first, so a file that is not SQLite is rejected before any connection is
// opened on it.
QString checkFile(const QString& path, const QStringList& tables)
{
    if (!Database::hasSqliteHeader(path))
        return QStringLiteral("it is not a Korvelind database file");
    ScratchConnection connection(path, true);
    if (!connection.isOpen())
        return connection.error();
    return connection.checkTables(tables);
}

// At start the program's own files are checked on the shared connection the windows use
// next, so each file is opened once.
QString checkOwnFile(const QString& path, const QStringList& tables)
{
    // Same header test as checkFile, but the tables are counted on the shared connection, which
    // stays open for the windows when every table is found.
    if (!Database::hasSqliteHeader(path))
        return QStringLiteral("it is not a Korvelind database file");
    QString error;
    QSqlDatabase db = Database::connection(path, &error);
    if (!db.isOpen())
        return error;
    QSqlQuery query(db);
    for (const QString& table : tables) {
        // The name is compared without letter case, and exactly one match is required.
        query.prepare(QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"));
        query.addBindValue(table);
        if (!query.exec() || !query.next()) {
            const QString fault = query.lastError().text();
            // The query and the handle are released before Database::close, so the close finds
            // nothing still holding the connection.
            query = QSqlQuery();
            db = QSqlDatabase();
            Database::close(path);
            return fault;
        }
        if (query.value(0).toInt() != 1) {
            query = QSqlQuery();
            db = QSqlDatabase();
            Database::close(path);
            return QStringLiteral("the table %1 is missing").arg(table);
        }
    }
    return QString();
}

// A missing file is created; an existing one is only checked, never altered. Either failure
// becomes a user message naming the path and the fault.
QString prepareOne(const QString& path, const QStringList& tables,
                   bool (*create)(const QString&, QString*))
{
    QString fault;
    if (!QFileInfo::exists(path)) {
        if (create(path, &fault))
            return QString();
        return QStringLiteral("پرونده پايگاه داده ساخته نشد:\n%1\n%2").arg(path, fault);
    }
    fault = checkOwnFile(path, tables);
    if (fault.isEmpty())
        return QString();
    return QStringLiteral(
        "اين پرونده پايگاه داده قابل استفاده نيست و دست نخورده باقي ماند:\n%1\n(%2)")
        .arg(path, fault);
}

} // namespace

bool createMainDatabase(const QString& path, QString* error)
{
    // The answer columns are named "1" to "31", one per item, and quoted because a bare number is
    // not a column name.
    QStringList answerColumns;
    for (int item = 1; item <= 31; ++item)
        answerColumns << QStringLiteral("\"%1\" TEXT").arg(item);
    // Theme starts with one row, so later settings reads find a row. The unique NOCASE indexes on
    // Code make "a1" and "A1" collide.
    QStringList statements = {
        QStringLiteral("CREATE TABLE Theme (TH TEXT, Name TEXT, Adress TEXT)"),
        QStringLiteral("CREATE TABLE IDE (Code TEXT NOT NULL COLLATE NOCASE, "
                       "FName TEXT COLLATE NOCASE, LName TEXT COLLATE NOCASE, Sen TEXT, Jens TEXT, "
                       "Taahol TEXT, Tahsil TEXT, Date TEXT, Time TEXT, \"Group\" TEXT COLLATE NOCASE, "
                       "eshgh TEXT, tajrobeh TEXT, eedealnegari TEXT, motazad TEXT, "
                       "asanbini TEXT, khoshbavari TEXT)"),
        QStringLiteral("CREATE UNIQUE INDEX IDE_Code ON IDE (Code)"),
        QStringLiteral("CREATE INDEX IDE_FName ON IDE (FName)"),
        QStringLiteral("CREATE INDEX IDE_LName ON IDE (LName)"),
        QStringLiteral("CREATE INDEX IDE_Group ON IDE (\"Group\")"),
        QStringLiteral("CREATE TABLE Answer (Code TEXT NOT NULL COLLATE NOCASE, %1)")
            .arg(answerColumns.join(", ")),
        QStringLiteral("CREATE UNIQUE INDEX Answer_Code ON Answer (Code)"),
        QStringLiteral("CREATE TABLE QU (ID TEXT, QUs TEXT)"),
        QStringLiteral("CREATE INDEX QU_ID ON QU (ID)"),
        QStringLiteral("INSERT INTO Theme (TH, Name, Adress) VALUES ('1', '', '')"),
    };
    // Each fixed statement gets an empty binding list, so bindings stay index-aligned with
    // statements.
    QList<QVariantList> bindings;
    for (int i = 0; i < statements.size(); ++i)
        bindings.append(QVariantList());
    const QStringList wordings = shippedQuestionWordings();
    // IDs are 1-based text: wording 0 is stored under ID "1".
    for (int item = 1; item <= wordings.size(); ++item) {
        statements << QStringLiteral("INSERT INTO QU (ID, QUs) VALUES (?, ?)");
        bindings.append({QString::number(item), wordings.at(item - 1)});
    }
    return createFile(path, statements, bindings, error);
}

bool createSettingsDatabase(const QString& path, QString* error)
{
    // Only check1 is created. The chart column is absent, and ChartSwitch reads that as on.
    return createFile(path,
                      {QStringLiteral("CREATE TABLE Theme (check1 INTEGER)"),
                       QStringLiteral("INSERT INTO Theme (check1) VALUES (0)")},
                      {}, error);
}

bool createLogoDatabase(const QString& path, QString* error)
{
    return createFile(path, {LogoTable::createStatement}, {}, error);
}

QString checkMainDatabase(const QString& path)
{
    return checkFile(path, {"Theme", "IDE", "Answer", "QU"});
}

// Main, then settings, then logo; after a fault the later files are neither created nor checked.
QString prepare(const AppContext& context)
{
    QString fault = prepareOne(context.mainDatabase(), {"Theme", "IDE", "Answer", "QU"},
                               &createMainDatabase);
    if (fault.isEmpty())
        fault = prepareOne(context.settingsDatabase(), {"Theme"}, &createSettingsDatabase);
    if (fault.isEmpty())
        fault = prepareOne(context.logoDatabase(), {LogoTable::name}, &createLogoDatabase);
    return fault;
}

} // namespace DatabaseFiles
