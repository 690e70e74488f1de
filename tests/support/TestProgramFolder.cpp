#include "TestProgramFolder.h"

#include "Database.h"
#include "DatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

TestProgramFolder::TestProgramFolder()
{
    m_context = std::make_unique<AppContext>(m_services, m_dir.path());
    m_context->setVendorHost(QStringLiteral("http://127.0.0.1:9"));
    m_ok = m_dir.isValid() && DatabaseFiles::prepare(*m_context).isEmpty();
    const QDir skins(qEnvironmentVariable("KORVELIND_SKIN_DIR"));
    for (const QString& name : skins.entryList({QStringLiteral("*.skn")}, QDir::Files))
        QFile::copy(skins.filePath(name), QDir(m_dir.path()).filePath(name));
}

TestProgramFolder::~TestProgramFolder()
{
    closeConnections();
}

void TestProgramFolder::closeConnections()
{
    Database::close(m_context->mainDatabase());
    Database::close(m_context->settingsDatabase());
    Database::close(m_context->logoDatabase());
}

void TestProgramFolder::growTo(qint64 bytes, int firstCode)
{
    const QString rows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 "
                                        "FROM n WHERE i < %2) ")
                             .arg(firstCode)
                             .arg(firstCode + bytes / 4000);
    exec(rows + "INSERT INTO IDE (Code, Tahsil) SELECT i, printf('%.4000c', 'x') FROM n");
    exec(rows + "INSERT INTO Answer (Code) SELECT i FROM n");
}

void TestProgramFolder::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(Database::connection(m_context->mainDatabase()));
    query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("test SQL failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

QVariant TestProgramFolder::scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(Database::connection(m_context->mainDatabase()));
    query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

void TestProgramFolder::addSubject(const QString& code, const QVariantMap& ideFields,
                                   const QVariantMap& answers)
{
    QStringList names{QStringLiteral("Code")};
    QVariantList values{code};
    for (auto it = ideFields.begin(); it != ideFields.end(); ++it) {
        names << Database::quoted(it.key());
        values << it.value();
    }
    exec(QStringLiteral("INSERT INTO IDE (%1) VALUES (%2)")
             .arg(names.join(','), QStringList(names.size(), QStringLiteral("?")).join(',')),
         values);
    names = QStringList{QStringLiteral("Code")};
    values = QVariantList{code};
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        names << Database::quoted(it.key());
        values << it.value();
    }
    exec(QStringLiteral("INSERT INTO Answer (%1) VALUES (%2)")
             .arg(names.join(','), QStringList(names.size(), QStringLiteral("?")).join(',')),
         values);
}
