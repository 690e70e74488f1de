/*
 * Writes rows straight into a main database through the connection that Database shares per file
 * path. One constructor makes a fresh file, by the first-start code, in a temporary folder that it
 * owns. The other wraps an existing path and owns nothing, so it can be built and dropped around a
 * single call without closing the shared connection. A statement that fails in exec ends the test
 * program.
 */
#include "TestMainDatabase.h"

#include "Database.h"
#include "DatabaseFiles.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

TestMainDatabase::TestMainDatabase()
    : m_ownFolder(std::make_unique<QTemporaryDir>())
    , m_path(QDir(m_ownFolder->path()).filePath(QStringLiteral("DBKorvelind.mdb")))
{
    m_ok = m_ownFolder->isValid() && DatabaseFiles::createMainDatabase(m_path);
}

// m_ok stays true here; the path is not checked.
TestMainDatabase::TestMainDatabase(const QString& path)
    : m_path(path)
{
}

TestMainDatabase::~TestMainDatabase()
{
    // A folder of its own goes away with its file; the shared connection must go first.
    if (m_ownFolder)
        Database::close(m_path);
}

void TestMainDatabase::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(Database::connection(m_path));
    query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("test SQL failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

QVariant TestMainDatabase::scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(Database::connection(m_path));
    query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    // A failed query and a query with no rows both give a null QVariant, so a null result does not
    // tell them apart.
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

// Field names are quoted and values bound, but the table name goes in as given. Example: table
// IDE, code "5" and fields {FName: Sara} make INSERT INTO IDE (Code,<quoted FName>) VALUES (?,?)
// with the values 5 and Sara.
void TestMainDatabase::insertRow(const QString& table, const QString& code,
                                 const QVariantMap& fields)
{
    QStringList names{QStringLiteral("Code")};
    QVariantList values{code};
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        names << Database::quoted(it.key());
        values << it.value();
    }
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
             .arg(table, names.join(','), QStringList(names.size(), QStringLiteral("?")).join(',')),
         values);
}

void TestMainDatabase::addSubject(const QString& code, const QVariantMap& ideFields,
                                  const QVariantMap& answers)
{
    insertRow(QStringLiteral("IDE"), code, ideFields);
    insertRow(QStringLiteral("Answer"), code, answers);
}
