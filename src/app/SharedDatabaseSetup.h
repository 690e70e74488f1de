#pragma once

#include "SharedDatabaseAddress.h"

#include <QString>

class SeatSettings;

// What the shared-database page does, without its widgets: shows the address the seat has,
// tries an address, keeps it in the seat's settings, or takes the seat back to the files of
// this PC. A choice takes effect at the next start. The password typed on the page serves a
// trial alone and is written nowhere.
class SharedDatabaseSetup
{
public:
    explicit SharedDatabaseSetup(SeatSettings& seat);

    // The address in force (KORVELIND_DATABASE, else the stored connection); empty parts for
    // the files.
    SharedDatabaseAddress current() const;
    // True when KORVELIND_DATABASE names the database, which outranks what the page stores.
    static bool chosenByEnvironment();
    // True when the seat works on a shared database (at its next start).
    bool usesSharedDatabase() const;

    // Tries the address: the server answers and takes the login, then holds this program's
    // tables in their shape. Empty text, else what is wrong (Persian).
    QString test(const SharedDatabaseAddress& address, const QString& password) const;
    // Keeps the address's URI as the seat's connection; empty text, or why not.
    QString save(const SharedDatabaseAddress& address);
    // Forgets the stored connection: the files of this PC from the next start.
    QString useFiles();

private:
    SeatSettings& m_seat;
};
