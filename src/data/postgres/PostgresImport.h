#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Store;

// Bulk copies into a shared database from another store (the files of a PC, or a backup file
// opened as such), read through the Store interface and written in one transaction on a
// connection of their own: the other seats see all of it or none of it.
namespace PostgresImport {

struct Moved
{
    QString fault;          // empty when the copy was made
    QStringList codesTaken; // the source's codes the server holds already (nothing was copied)
    qint64 subjects = 0;    // subjects copied
};

// Adds every subject of source (particulars, scores and answers, in their order of
// registration) to the server, and puts source's question wordings, the clinic's name,
// address, both switches and logo in place of the server's. Copies nothing when the server
// already holds any of source's codes (letter case aside); they are then all named.
Moved moveInto(const QString& connection, Store& source);

// Replaces the server's subjects, wordings and the clinic's name and address with those of
// source (what a backup file holds); the theme, the switches and the logo stay. `pass` is
// called now and then while rows are copied (to keep a window served). Empty text, or why not.
QString replaceWith(const QString& connection, Store& source,
                    const std::function<void()>& pass = {});

} // namespace PostgresImport
