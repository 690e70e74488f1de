/*
 * Builds a temporary program folder with its databases prepared as at first start and the skin
 * files copied in, and gives tests direct SQL on its main database. exec, scalar and addSubject
 * each go through a short-lived TestMainDatabase on the main database's path. That object owns no
 * folder, so the shared connection stays open between calls. closeConnections closes the
 * connections of all three databases, and the destructor calls it.
 */
#include "TestProgramFolder.h"

#include "Database.h"
#include "DatabaseFiles.h"
#include "TestMainDatabase.h"

#include <QDir>
#include <QFile>

TestProgramFolder::TestProgramFolder()
{
    m_context = std::make_unique<AppContext>(m_services, m_dir.path());
    m_context->setVendorHost(QStringLiteral("http://127.0.0.1:9"));
    m_ok = m_dir.isValid() && DatabaseFiles::prepare(*m_context).isEmpty();
    // The skins come from the folder named in KORVELIND_SKIN_DIR. A copy that fails is ignored and
    // does not clear m_ok.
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
    // The recursive query makes one row per 4000 bytes, plus one. For example, growTo(1000000, 1)
    // makes codes 1 to 251, each IDE row with a Tahsil of 4000 'x' and an empty Answer row.
    const QString rows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 "
                                        "FROM n WHERE i < %2) ")
                             .arg(firstCode)
                             .arg(firstCode + bytes / 4000);
    exec(rows + "INSERT INTO IDE (Code, Tahsil) SELECT i, printf('%.4000c', 'x') FROM n");
    exec(rows + "INSERT INTO Answer (Code) SELECT i FROM n");
}

void TestProgramFolder::exec(const QString& sql, const QVariantList& values)
{
    TestMainDatabase(m_context->mainDatabase()).exec(sql, values);
}

QVariant TestProgramFolder::scalar(const QString& sql, const QVariantList& values)
{
    return TestMainDatabase(m_context->mainDatabase()).scalar(sql, values);
}

void TestProgramFolder::addSubject(const QString& code, const QVariantMap& ideFields,
                                   const QVariantMap& answers)
{
    TestMainDatabase(m_context->mainDatabase()).addSubject(code, ideFields, answers);
}
