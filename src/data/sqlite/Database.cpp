/*
 * Opens and caches SQLite connections through Qt's QSQLITE driver, one named connection per file.
 * Around them it offers helpers: column lists cached per file and table, identifier quoting, a
 * file header check, the native sqlite3 handle, the journal mode, and Persian messages chosen from
 * SQLite result codes. Transaction runs BEGIN, COMMIT and ROLLBACK as plain statements on a file's
 * shared connection, keeping the result code and text of whatever failed. close drops a file's
 * connection and its cached columns together.
 */
#include "Database.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace Database {

namespace {

QString connectionName(const QString& filePath)
{
    // The absolute path is lowercased, so two spellings of one file in different letter case share
    // a connection and its column cache.
    return QStringLiteral("korvelind:") + QFileInfo(filePath).absoluteFilePath().toLower();
}

QHash<QString, QStringList>& columnCache()
{
    // Keys are the connection name, a slash and the lowercased table name; close removes a file's
    // keys by that prefix.
    static QHash<QString, QStringList> cache;
    return cache;
}

} // namespace

QSqlDatabase connection(const QString& filePath, QString* error, bool createIfMissing)
{
    const QString name = connectionName(filePath);
    // An open connection is reused; a registered one that is closed is removed and opened anew.
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return db;
        QSqlDatabase::removeDatabase(name);
    }
    // Without createIfMissing, a missing file is reported instead of letting SQLite create an
    // empty one.
    if (!createIfMissing && !QFileInfo::exists(filePath)) {
        if (error)
            *error = QStringLiteral("File not found: %1").arg(filePath);
        return QSqlDatabase();
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QFileInfo(filePath).absoluteFilePath());
    // busyTimeoutMs is how long a statement waits on a lock held elsewhere before it fails as
    // busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        // The handle is dropped before removeDatabase, which Qt wants with no QSqlDatabase still
        // referring to the connection.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        return QSqlDatabase();
    }
    // A file another program keeps in WAL mode refuses the switch while that program has it
    // open, and the connection stays in WAL mode: whoever copies the file asks journalMode().
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    return db;
}

void close(const QString& filePath)
{
    const QString name = connectionName(filePath);
    columnCache().removeIf([&name](const auto& entry) {
        return entry.key().startsWith(name + QLatin1Char('/'));
    });
    {
        // The block ends db's life before removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QStringList columns(const QString& filePath, const QString& table)
{
    const QString key = connectionName(filePath) + QLatin1Char('/') + table.toLower();
    auto it = columnCache().constFind(key);
    if (it != columnCache().constEnd())
        return *it;
    QSqlDatabase db = connection(filePath);
    if (!db.isOpen())
        return {};
    QStringList names;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    query.addBindValue(table);
    if (query.exec())
        while (query.next())
            names.append(query.value(0).toString());
    // An empty list is not cached, so a table made later is seen at the next call.
    if (!names.isEmpty())
        columnCache().insert(key, names);
    return names;
}

QString quoted(const QString& identifier)
{
    QString inner = identifier;
    // Embedded double quotes are doubled: a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString quotedList(const QStringList& identifiers)
{
    QStringList quotedNames;
    for (const QString& identifier : identifiers)
        quotedNames << quoted(identifier);
    return quotedNames.join(QStringLiteral(", "));
}

bool hasSqliteHeader(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Compares the first 16 bytes with the header every SQLite database file starts with.
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

sqlite3* nativeHandle(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The driver hands the handle over in a QVariant; it is read only when its type is sqlite3*.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

QString journalMode(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next())
        return query.value(0).toString().toLower();
    return QString();
}

int resultCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // Gives 0 when the driver gave no numeric code, which describeFailure reports with its default
    // text.
    return ok ? code : 0;
}

QString describeFailure(int resultCode)
{
    // The low byte of an extended result code is its primary code, so every extended form of
    // SQLITE_BUSY, for example, gets the busy text.
    switch (resultCode & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("فضاي خالي ديسک تمام شده است و اطلاعات ذخيره نشد. "
                              "فضاي ديسک را خالي کنيد و دوباره امتحان کنيد.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("پايگاه داده در دست برنامه ديگري است. "
                              "آن برنامه را ببنديد و دوباره امتحان کنيد.");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
        return QStringLiteral("اجازه نوشتن در پايگاه داده نيست. "
                              "دسترسي پوشه برنامه را بررسي کنيد و دوباره امتحان کنيد.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("پايگاه داده آسيب ديده است. "
                              "آخرين نسخه پشتيبان را بازيابي کنيد.");
    default:
        return QStringLiteral("خواندن يا نوشتن پايگاه داده انجام نشد. "
                              "ديسک را بررسي کنيد و دوباره امتحان کنيد.");
    }
}

QString failureReport(const QString& notDone, int resultCode, const QString& reason)
{
    QString report = notDone + QLatin1Char('\n') + describeFailure(resultCode);
    if (!reason.isEmpty())
        report += QLatin1Char('\n') + reason;
    return report;
}

// The statements are run as queries, not through QSqlDatabase::transaction() and commit():
// Qt's driver drops SQLite's result code of a refused BEGIN or COMMIT (a full disk found at
// the commit would be reported as an unknown fault).
bool Transaction::run(const char* statement)
{
    QSqlQuery query(m_db);
    if (query.exec(QLatin1String(statement)))
        return true;
    m_failureCode = resultCode(query.lastError());
    m_failureText = query.lastError().text();
    return false;
}

Transaction::Transaction(const QString& filePath)
{
    m_db = connection(filePath, &m_failureText);
    // A file that could not be opened is reported as SQLITE_CANTOPEN with the text connection
    // gave. m_active is set only when BEGIN succeeds, so commit and the destructor do nothing
    // after a failed start.
    if (!m_db.isOpen())
        m_failureCode = SQLITE_CANTOPEN;
    else
        m_active = run("BEGIN");
}

Transaction::~Transaction()
{
    // A transaction that was never committed is rolled back when it goes out of scope.
    if (m_active)
        run("ROLLBACK");
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    // Cleared before COMMIT, so the destructor never rolls back again, whether the commit succeeds
    // or not.
    m_active = false;
    if (run("COMMIT"))
        return true;
    // A refused commit leaves the transaction open on the shared connection: end it, keeping
    // the commit's failure.
    const int code = m_failureCode;
    const QString text = m_failureText;
    run("ROLLBACK");
    m_failureCode = code;
    m_failureText = text;
    return false;
}

} // namespace Database
