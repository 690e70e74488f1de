#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct pg_conn;
struct pg_result;

// A query's rows read through a cursor of the connection's open transaction, a batch at a time,
// on a thread of its own: the caller takes one batch while the next is read, so reading the
// server and writing what was read overlap. At most two batches wait, whatever the number of
// rows. The connection is the reader's alone until it has ended (next() gave null, or stop()).
class PostgresBatches
{
public:
    PostgresBatches(pg_conn* conn, const QString& sql);
    ~PostgresBatches();
    PostgresBatches(const PostgresBatches&) = delete;
    PostgresBatches& operator=(const PostgresBatches&) = delete;

    // The next batch (the caller clears it with PQclear), or null after the last one or a
    // failure.
    pg_result* next();
    // Ends the reading early; the batches not taken are dropped.
    void stop();
    // Empty when every row was read, else the server's reason.
    QString fault() const;

private:
    void read(pg_conn* conn, const QByteArray& sql);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<pg_result*> m_ready;
    bool m_done = false;
    bool m_stopping = false;
    QString m_fault;
    std::thread m_reader;
};
