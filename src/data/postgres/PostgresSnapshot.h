#pragma once

#include <QString>

#include <functional>

// A shared database's data written as the main database file a PC keeps (the standard backup
// file), read in one consistent snapshot of the server (REPEATABLE READ): a backup taken while
// seats register and answer holds every subject whole, as the server held it at one moment.
namespace PostgresSnapshot {

// Makes the file at path (which must not exist) with the tables of a PC's main database and
// fills it with the server's subjects, answers, scores, wordings and the clinic's row. `pass`
// is called now and then while rows are copied. Empty text, or why not (Persian); the file
// may then be half made, and the caller drops it.
QString writeMainDatabase(const QString& connection, const QString& path,
                          const std::function<void()>& pass = {});

} // namespace PostgresSnapshot
