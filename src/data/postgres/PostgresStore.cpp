/*
 * Keeps one lazily opened libpq connection for the store and runs every statement through it,
 * mapping each failure to a StoreError kind with a message stripped of the connection string and
 * password. connection() checks the idle connection, opens a new one when it is gone and applies
 * the session time-outs; run, readRow, change and runScript all start from it. failure() drops the
 * connection whenever an error looks like a lost link, so the next call reconnects. While
 * m_connectionLent is set, callers get Busy instead of the connection. Result owns one PGresult
 * and frees it on destruction or move-assignment.
 */
#include "PostgresStore.h"

#include "PostgresTexts.h"
#include "SeatSettings.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QRegularExpression>
#include <QUrl>

#include <vector>

namespace {

// What every connection asks for before the connection string's own settings, which win: give
// up on a server that does not answer within seconds and notice a vanished one by keepalives.
const char* const defaultKeys[] = {"connect_timeout", "keepalives", "keepalives_idle",
                                   "keepalives_interval", "keepalives_count",
                                   "tcp_user_timeout", "application_name"};
// The values pair with defaultKeys by position; keepalives 1 turns them on, and tcp_user_timeout
// is in milliseconds.
const char* const defaultValues[] = {"5", "1", "5", "2", "2", "9000", "Korvelind"};

// A statement or a lock wait the server has not finished within this is given up (the user
// gets a message and may try again), so no window freezes on a stuck server.
const char* const sessionSettings = "SET statement_timeout = 5000; SET lock_timeout = 5000";

// The first server release whose statements this back end uses throughout.
constexpr int oldestServer = 130000;

// The SQLSTATE of an error, empty when libpq gave none (the connection failed).
QByteArray sqlState(const PGresult* result)
{
    // A missing result and a result without a SQLSTATE field both give empty, which failure()
    // reads as a lost connection.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state ? QByteArray(state) : QByteArray();
}

bool isConnectionState(const QByteArray& state)
{
    // 08: connection exception; 57P01..57P03: the server shuts down or is starting.
    return state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03";
}

} // namespace

PostgresStore::PostgresStore(const QString& connectionString, SeatSettings& seat)
    : m_connectionString(connectionString), m_seat(seat)
{
}

PostgresStore::~PostgresStore()
{
    // reconnect here only closes the connection; it opens nothing.
    reconnect();
}

void PostgresStore::reconnect()
{
    // PQfinish frees even a connection that failed to connect; m_conn is cleared so that a second
    // call does nothing.
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
}

QString PostgresStore::location() const
{
    // Host and database as libpq reads them from the string (never its password).
    QString host;
    QString database;
    char* parseError = nullptr;
    // PQconninfoParse lists every known keyword, with a null val for those the string leaves
    // unset; when the string cannot be parsed it returns null, and only the defaults below apply.
    if (PQconninfoOption* options = PQconninfoParse(m_connectionString.toUtf8().constData(),
                                                    &parseError)) {
        for (PQconninfoOption* option = options; option->keyword; ++option) {
            if (!option->val)
                continue;
            // host overrides hostaddr whatever their order, and a service name stands for the
            // database only when no dbname is set.
            if (qstrcmp(option->keyword, "host") == 0 || (host.isEmpty()
                                                         && qstrcmp(option->keyword, "hostaddr") == 0))
                host = QString::fromUtf8(option->val);
            else if (qstrcmp(option->keyword, "dbname") == 0)
                database = QString::fromUtf8(option->val);
            else if (qstrcmp(option->keyword, "service") == 0 && database.isEmpty())
                database = QString::fromUtf8(option->val);
        }
        PQconninfoFree(options);
    }
    PQfreemem(parseError);
    // For example, a string with only dbname=clinic gives localhost and clinic, and a string that
    // cannot be parsed gives localhost and -.
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    if (database.isEmpty())
        database = QStringLiteral("-");
    return PostgresTexts::location().arg(host, database);
}

QString PostgresStore::cleaned(const QString& message) const
{
    QString text = message.trimmed();
    // The whole string is replaced first, so a message that repeats it verbatim loses all of it at
    // once.
    if (!m_connectionString.isEmpty())
        text.replace(m_connectionString, QStringLiteral("…"));
    // The password itself, wherever libpq or the server repeats it.
    char* parseError = nullptr;
    if (PQconninfoOption* options = PQconninfoParse(m_connectionString.toUtf8().constData(),
                                                    &parseError)) {
        for (PQconninfoOption* option = options; option->keyword; ++option)
            if (option->val && *option->val && qstrcmp(option->keyword, "password") == 0) {
                const QString password = QString::fromUtf8(option->val);
                text.replace(password, QStringLiteral("…"));
                // The percent-encoded form is replaced too, since a URI carries the password that
                // way.
                text.replace(QString::fromUtf8(QUrl::toPercentEncoding(password)),
                             QStringLiteral("…"));
            }
        PQconninfoFree(options);
    }
    PQfreemem(parseError);
    // The user and password of any URI quoted, even of one libpq could not read.
    static const QRegularExpression userInfo(QStringLiteral("(postgres(?:ql)?://)[^@\\s/]*@"));
    text.replace(userInfo, QStringLiteral("\\1…@"));
    // A password given for this session alone.
    if (const QString given = qEnvironmentVariable("PGPASSWORD"); !given.isEmpty())
        text.replace(given, QStringLiteral("…"));
    return text;
}

pg_conn* PostgresStore::connection(StoreError* error)
{
    // While the connection is lent to the rows read on their own thread, every other call is
    // refused as Busy instead of sharing it.
    if (m_connectionLent) {
        *error = StoreError::explainedBy(StoreError::Kind::Busy, SQLITE_BUSY,
                                         PostgresTexts::serverBusy().arg(location()));
        return nullptr;
    }
    // Reading what the server sent while the connection was idle notices one it closed (a
    // restart, a dropped session), so the operation goes to a new connection instead of failing.
    // (The second read meets the end of a connection whose last words the first one took.)
    if (m_conn && PQconsumeInput(m_conn) && PQconsumeInput(m_conn)
        && PQstatus(m_conn) == CONNECTION_OK)
        return m_conn;
    // A broken or absent connection is closed here before a new one is made.
    reconnect();

    const QByteArray connectionString = m_connectionString.toUtf8();
    // The defaults come first and the connection string last as dbname, expanded by the final 1,
    // so its own settings override them.
    std::vector<const char*> keys(std::begin(defaultKeys), std::end(defaultKeys));
    std::vector<const char*> values(std::begin(defaultValues), std::end(defaultValues));
    keys.push_back("dbname");
    values.push_back(connectionString.constData());
    keys.push_back(nullptr);
    values.push_back(nullptr);
    m_conn = PQconnectdbParams(keys.data(), values.data(), 1);

    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        char* parseError = nullptr;
        // Parsing the string again tells a malformed string from an unreachable server; options is
        // freed at once, because only whether it was null matters.
        PQconninfoOption* options = PQconninfoParse(connectionString.constData(), &parseError);
        PQconninfoFree(options);
        if (!options) {
            *error = StoreError::explainedBy(StoreError::Kind::Unreachable, SQLITE_CANTOPEN,
                                    PostgresTexts::wrongAddress().arg(
                                        cleaned(QString::fromUtf8(parseError))));
            PQfreemem(parseError);
            reconnect();
            return nullptr;
        }
        const QString reason = cleaned(m_conn ? QString::fromUtf8(PQerrorMessage(m_conn))
                                              : QString());
        // A password that was needed or one that was sent and refused both give the password text
        // instead of the unreachable text.
        const bool refused = m_conn
                             && (PQconnectionNeedsPassword(m_conn)
                                 || PQconnectionUsedPassword(m_conn));
        const QString text = refused ? PostgresTexts::passwordRefused()
                                     : PostgresTexts::unreachable();
        *error = StoreError::explainedBy(StoreError::Kind::Unreachable, SQLITE_CANTOPEN,
                                         text.arg(location(), reason));
        reconnect();
        return nullptr;
    }
    PQsetClientEncoding(m_conn, "UTF8");
    // The server's notices ("already exists, skipping") are for no one's eyes.
    PQsetNoticeProcessor(m_conn, [](void*, const char*) {}, nullptr);
    // These time-outs hold for every later statement on this connection; when they cannot be set,
    // the connection is dropped and failure()'s error is returned.
    PGresult* settings = PQexec(m_conn, sessionSettings);
    const bool set = PQresultStatus(settings) == PGRES_COMMAND_OK;
    if (!set)
        *error = failure(settings);
    PQclear(settings);
    if (!set) {
        reconnect();
        return nullptr;
    }
    return m_conn;
}

StoreError PostgresStore::failure(const pg_result* result)
{
    // An empty state, a connection-class state or a connection no longer OK all count as a lost
    // link, which closes the connection and gives Unreachable.
    const QByteArray state = sqlState(result);
    const QString words = cleaned(QString::fromUtf8(
        result ? PQresultErrorMessage(result) : (m_conn ? PQerrorMessage(m_conn) : "")));
    using Kind = StoreError::Kind;
    if (state.isEmpty() || isConnectionState(state) || (m_conn && PQstatus(m_conn) != CONNECTION_OK)) {
        // The next operation opens the connection anew.
        reconnect();
        return StoreError::explainedBy(Kind::Unreachable, SQLITE_CANTOPEN,
                                       PostgresTexts::connectionLost().arg(location(), words));
    }
    // refused puts the advice text first and the server's own words after it on a new line.
    const auto refused = [&words](Kind kind, int code, const QString& advice) {
        return StoreError::explainedBy(kind, code, advice + QLatin1Char('\n') + words);
    };
    // This state alone keeps the server's words without advice, as CodeInUse.
    if (state == "23505")
        return StoreError::of(Kind::CodeInUse, SQLITE_CONSTRAINT, words);
    if (state.startsWith("53")) // insufficient resources: disk full, out of memory
        return refused(Kind::DiskFull, SQLITE_FULL, PostgresTexts::serverFull());
    if (state == "25006")
        return refused(Kind::ReadOnly, SQLITE_READONLY, PostgresTexts::serverReadOnly().arg(location()));
    if (state == "42501")
        return refused(Kind::ReadOnly, SQLITE_PERM, PostgresTexts::serverReadOnly().arg(location()));
    // These four states all map to Busy, so the user may try again.
    if (state == "55P03" || state == "57014" || state == "40001" || state == "40P01")
        return refused(Kind::Busy, SQLITE_BUSY, PostgresTexts::serverBusy().arg(location()));
    return refused(Kind::Other, SQLITE_ERROR, PostgresTexts::serverRefused().arg(location()));
}

StoreError PostgresStore::run(const QByteArray& sql, const QList<Param>& params, Result* result,
                              bool binaryResult)
{
    StoreError error;
    PGconn* conn = connection(&error);
    if (!conn)
        return error;
    // The three vectors stay parallel to params: a null Param sends a null pointer, and formats
    // marks the binary ones.
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const Param& param : params) {
        values.push_back(param.null ? nullptr : param.value.constData());
        lengths.push_back(int(param.value.size()));
        formats.push_back(param.binary ? 1 : 0);
    }
    // The parameter types are left for the server to infer (null types array); binaryResult asks
    // for every column in binary.
    Result done(PQexecParams(conn, sql.constData(), int(params.size()), nullptr, values.data(),
                             lengths.data(), formats.data(), binaryResult ? 1 : 0));
    const ExecStatusType status = done.get() ? PQresultStatus(done.get()) : PGRES_FATAL_ERROR;
    // On failure, done is freed here and *result is left untouched.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        return failure(done.get());
    if (result)
        *result = std::move(done);
    return StoreError::none();
}

StoreError PostgresStore::readRow(const QByteArray& sql, const QList<Param>& params,
                                  Result* result)
{
    if (const StoreError error = run(sql, params, result); error.failed())
        return error;
    // result must not be null, since rows() is read from it after run.
    return result->rows() == 0 ? StoreError::of(StoreError::Kind::NotFound) : StoreError::none();
}

StoreError PostgresStore::change(const QByteArray& sql, const QList<Param>& params)
{
    Result result;
    if (const StoreError error = run(sql, params, &result); error.failed())
        return error;
    // Statements whose command tag carries no count give 0 from affected(), so here they report
    // NotFound.
    return result.affected() == 0 ? StoreError::of(StoreError::Kind::NotFound) : StoreError::none();
}

StoreError PostgresStore::runScript(const QString& sql)
{
    StoreError error;
    PGconn* conn = connection(&error);
    if (!conn)
        return error;
    // PQexec runs several statements as one transaction unless they say otherwise.
    Result done(PQexec(conn, sql.toUtf8().constData()));
    const ExecStatusType status = done.get() ? PQresultStatus(done.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        return failure(done.get());
    return StoreError::none();
}

QString PostgresStore::checkVersion()
{
    // This reads m_conn directly, so it must follow a successful connection(), as prepare does.
    const int version = PQserverVersion(m_conn);
    if (version >= oldestServer)
        return QString();
    // For example, 120005 gives 12.0.
    return PostgresTexts::serverTooOld().arg(location(),
                                             QStringLiteral("%1.%2").arg(version / 10000)
                                                 .arg(version % 10000 / 100));
}

QString PostgresStore::prepare()
{
    StoreError error;
    // The order is connect, then version, then checkShape; each step returns its failure text and
    // stops the rest.
    if (!connection(&error))
        return error.reason;
    if (const QString old = checkVersion(); !old.isEmpty())
        return old;
    return checkShape();
}

PostgresStore::Result& PostgresStore::Result::operator=(Result&& other) noexcept
{
    // Moving into itself is skipped, so the result is not freed before it is taken.
    if (this != &other) {
        PQclear(m_result);
        m_result = other.m_result;
        other.m_result = nullptr;
    }
    return *this;
}

PostgresStore::Result::~Result()
{
    PQclear(m_result);
}

int PostgresStore::Result::rows() const
{
    // A Result without a PGresult counts as zero rows, so it can be read as empty.
    return m_result ? PQntuples(m_result) : 0;
}

bool PostgresStore::Result::isNull(int row, int column) const
{
    // isNull, text and bytes do no checks of their own: call them only with a row below rows() and
    // a column the statement returned.
    return PQgetisnull(m_result, row, column);
}

QString PostgresStore::Result::text(int row, int column) const
{
    // Passing the length keeps the field's exact bytes, and a null field reads as empty text.
    return QString::fromUtf8(PQgetvalue(m_result, row, column),
                             PQgetlength(m_result, row, column));
}

QByteArrayView PostgresStore::Result::bytes(int row, int column) const
{
    // The view points into the PGresult and stays valid only while this Result holds it.
    return QByteArrayView(PQgetvalue(m_result, row, column), PQgetlength(m_result, row, column));
}

int PostgresStore::Result::affected() const
{
    // PQcmdTuples gives empty text for commands without a count, and toInt turns that into 0.
    return m_result ? QByteArray(PQcmdTuples(m_result)).toInt() : 0;
}
