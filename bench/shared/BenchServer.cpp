/*
 * Starts or reuses a PostgreSQL server for the shared-database benchmarks, gives each benchmark a
 * database of its own, fills it with generated subjects, and finds the psql and pg_dump programs.
 * BenchServer obtains a superuser URI, from the environment or from the start script.
 * BenchDatabase uses that URI to create and later drop its database, and fill() builds the tables
 * through a BenchStore before inserting every row server-side from generate_series. Each SQL call
 * opens a fresh libpq connection through run(). A BenchDatabase keeps a reference to its
 * BenchServer, so the server must outlive it.
 */
#include "BenchServer.h"

#include "BenchSubjects.h"
#include "Database.h"
#include "StoredNames.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>

namespace {

// Runs statements on a fresh connection; the first value of the last result in *value.
QString run(const QString& uri, const QString& sql, QString* value = nullptr)
{
    // PQconnectdb returns a connection object even when connecting fails, which is why PQfinish
    // below runs on both paths.
    PGconn* conn = PQconnectdb(uri.toUtf8().constData());
    QString error;
    if (PQstatus(conn) != CONNECTION_OK) {
        error = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    } else {
        // Discards server notices, which libpq would otherwise print on stderr, such as the one
        // DROP DATABASE IF EXISTS emits.
        PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
        // With several semicolon-separated statements, PQexec runs them in order and returns the
        // last result, so fill()'s BEGIN … COMMIT goes through one call.
        PGresult* result = PQexec(conn, sql.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            error = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        else if (value && PQntuples(result) > 0)
            *value = QString::fromUtf8(PQgetvalue(result, 0, 0));
        PQclear(result);
    }
    PQfinish(conn);
    return error;
}

QString script()
{
    return QStringLiteral(KORVELIND_SOURCE_DIR "/scripts/test-postgres.sh");
}

// A text array literal of the names, for picking one by number in SQL.
QString nameArray(const QStringList& names)
{
    // Produces, for example, "(ARRAY['x','y'])"; fill() then indexes it with "[1 + i % 2]" because
    // SQL arrays start at 1.
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('\'') + name + QLatin1Char('\'');
    return QStringLiteral("(ARRAY[%1])").arg(quoted.join(QLatin1Char(',')));
}

} // namespace

BenchServer::BenchServer()
{
    m_uri = qEnvironmentVariable("KORVELIND_TEST_POSTGRES");
    if (m_uri.isEmpty()) {
        // The script makes the folder (and hands it to the server's user when run as root).
        m_folder = QDir(QDir::tempPath())
                       .filePath(QStringLiteral("korv-bench-pg-%1")
                                     .arg(QCoreApplication::applicationPid()));
        QProcess start;
        start.start(QStringLiteral("bash"), {script(), QStringLiteral("start"), m_folder});
        start.waitForFinished(-1);
        const QList<QByteArray> lines = start.readAllStandardOutput().trimmed().split('\n');
        // The URI must be the script's last stdout line and begin with "postgres"; otherwise m_uri
        // stays empty and m_error explains why.
        if (start.exitCode() != 0 || lines.isEmpty() || !lines.last().startsWith("postgres")) {
            m_error = QStringLiteral("%1 start failed: %2")
                          .arg(script(), QString::fromLocal8Bit(start.readAllStandardError()));
            return;
        }
        m_uri = QString::fromUtf8(lines.last());
    }
    QString version;
    // Run on either path, so a bad KORVELIND_TEST_POSTGRES is caught here too.
    if (const QString failed = run(m_uri, QStringLiteral("SHOW server_version"), &version);
        !failed.isEmpty())
        m_error = failed;
    else
        std::printf("PostgreSQL %s (%s)\n", qPrintable(version),
                    m_folder.isEmpty() ? "KORVELIND_TEST_POSTGRES" : "throw-away server");
}

BenchServer::~BenchServer()
{
    // Only a server started by this object is stopped; one named by the environment is left
    // running.
    if (!m_folder.isEmpty())
        QProcess::execute(QStringLiteral("bash"), {script(), QStringLiteral("stop"), m_folder});
}

bool BenchServer::ready() const
{
    if (!m_error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(m_error));
    return m_error.isEmpty();
}

QString BenchServer::uri(const QString& database) const
{
    QUrl url(m_uri);
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

BenchDatabase::BenchDatabase(const BenchServer& server, const QString& tag)
    : m_server(server)
{
    // For pid 4242 and tag "backup" this gives korv_bench_4242_backup.
    m_name = QStringLiteral("korv_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(tag);
    // Connects to the postgres database, since the new database does not exist yet.
    m_error = run(server.uri(QStringLiteral("postgres")),
                  QStringLiteral("CREATE DATABASE %1").arg(m_name));
}

BenchDatabase::~BenchDatabase()
{
    // WITH (FORCE) ends any sessions still connected so the drop can succeed.
    if (m_error.isEmpty())
        run(m_server.uri(QStringLiteral("postgres")),
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
}

QString BenchDatabase::exec(const QString& sql) const
{
    return run(uri(), sql);
}

QString BenchDatabase::scalar(const QString& sql) const
{
    QString value;
    run(uri(), sql, &value);
    return value;
}

bool BenchDatabase::fill(int count)
{
    if (!m_error.isEmpty())
        return false;
    {
        // The inner block ends the store's life once the tables exist, before the bulk inserts
        // run.
        BenchStore made(uri());
        m_error = made.store.createTables();
        if (!m_error.isEmpty())
            return false;
    }
    using namespace StoredNames;
    // The same particulars as BenchSubjects::fill writes into the files, row by row.
    QStringList values{
        QStringLiteral("i::text"),
        nameArray(BenchSubjects::firstNames) + QStringLiteral("[1 + i % %1]").arg(BenchSubjects::firstNames.size()),
        nameArray(BenchSubjects::lastNames) + QStringLiteral("[1 + (i / 7) % %1]").arg(BenchSubjects::lastNames.size()),
        QStringLiteral("(18 + i % 50)::text"),
        QStringLiteral("CASE WHEN i % 2 = 1 THEN 'مرد' ELSE 'زن' END"),
        QStringLiteral("CASE WHEN i % 3 <> 0 THEN 'مجرد' ELSE 'متأهل' END"),
        QStringLiteral("'کارشناسی'"),
        QStringLiteral("'1402/05/17'"),
        QStringLiteral("'10:15:00'"),
        QStringLiteral("chr(65 + i % 7)"),
    };
    // Scores as BenchSubjects writes them (a base plus a remainder, per score).
    const int bases[] = {9, 6, 6, 4, 3, 3};
    // Score k of subject i is bases[k%6] + i % spans[k%6]; for k = 0 and i = 100 that is 9 + 45 =
    // 54.
    const int spans[] = {55, 37, 31, 25, 19, 17};
    const QStringList scores = scoreFields();
    for (int k = 0; k < scores.size(); ++k)
        values << QStringLiteral("(%1 + i % %2)::text").arg(bases[k % 6]).arg(spans[k % 6]);
    QStringList answerValues{QStringLiteral("i::text")};
    // Each answer lies in 1 to 7; for subject 1, item 1 it is 1 + 2 % 7 = 3.
    for (int item = 1; item <= Questionnaire::itemCount; ++item)
        answerValues << QStringLiteral("(1 + (i + %1) % 7)::text").arg(item);
    // generate_series hands the numbers in order, so the positions follow the codes.
    const QString series = QStringLiteral(" FROM generate_series(1, %1) AS i").arg(count);
    // %4, the shared FROM clause, appears twice, so both INSERTs draw on the same series inside
    // one transaction.
    const QString sql =
        QStringLiteral("BEGIN; INSERT INTO %1 (%2) SELECT %3%4; INSERT INTO %5 (%6) SELECT %7%4; "
                       "COMMIT")
            .arg(Database::quoted(subjects), Database::quotedList(subjectFields + scores),
                 values.join(QStringLiteral(", ")), series, Database::quoted(answers),
                 Database::quotedList(QStringList{code} + answerFields()),
                 answerValues.join(QStringLiteral(", ")));
    m_error = exec(sql);
    if (m_error.isEmpty())
        m_error = exec(QStringLiteral("VACUUM ANALYZE"));
    return m_error.isEmpty();
}

namespace BenchPsql {

QString tool(const QString& name)
{
    // The static lambda runs pg_config only once per process; without pg_config, bindir is empty
    // and the PATH lookup decides.
    static const QString bindir = [] {
        QProcess config;
        config.start(QStringLiteral("pg_config"), {QStringLiteral("--bindir")});
        config.waitForFinished(-1);
        return QString::fromLocal8Bit(config.readAllStandardOutput()).trimmed();
    }();
    const QString program = QDir(bindir).filePath(name);
    if (!bindir.isEmpty() && QFileInfo(program).isExecutable())
        return program;
    // Returns empty text when the program is not found, which available() tests for.
    return QStandardPaths::findExecutable(name);
}

bool available()
{
    for (const char* name : {"psql", "pg_dump"})
        if (tool(QString::fromLatin1(name)).isEmpty()) {
            std::fprintf(stderr, "%s is not on the PATH (Debian package postgresql-client)\n",
                         name);
            return false;
        }
    return true;
}

bool run(const QString& uri, const QStringList& arguments, const QByteArray& script,
         QByteArray* output)
{
    QProcess psql;
    // ON_ERROR_STOP makes a failing statement end psql with a nonzero exit code, and --no-psqlrc
    // keeps the user's settings out of the run.
    psql.start(tool(QStringLiteral("psql")),
               QStringList{QStringLiteral("--no-psqlrc"),
                           QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--dbname=") + uri}
                   + arguments);
    psql.waitForStarted(-1);
    if (!script.isEmpty())
        psql.write(script);
    // Closing stdin lets psql reach the end of its input and exit; otherwise it would wait for
    // more.
    psql.closeWriteChannel();
    psql.waitForFinished(-1);
    const QByteArray out = psql.readAllStandardOutput();
    // *output is filled even when psql fails.
    if (output)
        *output = out;
    if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0) {
        std::fprintf(stderr, "psql failed: %s\n", psql.readAllStandardError().constData());
        return false;
    }
    return true;
}

} // namespace BenchPsql
