/*
 * A producer and consumer over a libpq cursor. The reader thread, started in the constructor,
 * declares the cursor, fetches fixed-size batches and queues them under the mutex, waiting while
 * two are queued. next() pops a batch and wakes the reader; stop() sets the flag, joins the thread
 * and clears what is left. One condition variable serves both directions, so every change of state
 * notifies all waiters.
 */
#include "PostgresBatches.h"

#include <libpq-fe.h>

namespace {

constexpr int rowsPerBatch = 5000;
constexpr size_t batchesWaiting = 2;

} // namespace

// m_reader is declared last, so the thread starts only after the mutex, queue and flags it uses
// are initialised.
PostgresBatches::PostgresBatches(pg_conn* conn, const QString& sql)
    : m_reader(&PostgresBatches::read, this, conn, sql.toUtf8())
{
}

PostgresBatches::~PostgresBatches()
{
    stop();
}

void PostgresBatches::read(pg_conn* conn, const QByteArray& sql)
{
    // Runs a statement; the result when it is of the wanted kind, else null with the reason kept.
    const auto run = [this, conn](const QByteArray& statement, ExecStatusType wanted) -> PGresult* {
        PGresult* result = PQexec(conn, statement.constData());
        if (PQresultStatus(result) == wanted)
            return result;
        const QString reason = QString::fromUtf8(result ? PQresultErrorMessage(result)
                                                        : PQerrorMessage(conn)).trimmed();
        PQclear(result);
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_fault = reason.isEmpty() ? QStringLiteral("?") : reason;
        return nullptr;
    };
    bool reading = false;
    // A failed DECLARE skips the loop, but CLOSE still runs and m_done is still set, so next()
    // never waits forever.
    if (PGresult* declared = run("DECLARE korvelind_batches NO SCROLL CURSOR FOR " + sql,
                                 PGRES_COMMAND_OK)) {
        PQclear(declared);
        reading = true;
    }
    while (reading) {
        PGresult* batch = run("FETCH " + QByteArray::number(rowsPerBatch) + " FROM korvelind_batches",
                              PGRES_TUPLES_OK);
        // An empty fetch means the cursor is exhausted; a null result has already stored m_fault.
        if (!batch || PQntuples(batch) == 0) {
            PQclear(batch);
            break;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stopping || m_ready.size() < batchesWaiting; });
        if (m_stopping) {
            PQclear(batch);
            break;
        }
        m_ready.push_back(batch);
        m_changed.notify_all();
    }
    if (PGresult* closed = run("CLOSE korvelind_batches", PGRES_COMMAND_OK))
        PQclear(closed);
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_done = true;
    m_changed.notify_all();
}

pg_result* PostgresBatches::next()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_done || !m_ready.empty(); });
    // The queue is empty here only when m_done is set, meaning the reader has ended and every
    // batch was taken.
    if (m_ready.empty())
        return nullptr;
    PGresult* batch = m_ready.front();
    m_ready.pop_front();
    m_changed.notify_all();
    return batch;
}

void PostgresBatches::stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_changed.notify_all();
    }
    if (m_reader.joinable())
        m_reader.join();
    // After the join the reader no longer touches m_ready, so it is cleared without the lock.
    for (PGresult* batch : m_ready)
        PQclear(batch);
    m_ready.clear();
}

QString PostgresBatches::fault() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_fault;
}
