#pragma once

#include <QString>

class AppContext;
class SeatSettings;

// Which store this seat works on, chosen once at start: the shared database (PostgreSQL)
// when the seat names one (KORVELIND_DATABASE, else the connection stored in the seat's
// settings), else the files of the program folder as always. A choice made on the settings
// page takes effect at the next start.
namespace StoreChoice {

// The folder whose lock lets one Korvelind run at a time: the program folder for the files
// (one copy per folder, as its files are its data), the user's data folder for a shared
// database (one copy per seat: the server serves every seat, so a lock on the program folder
// of an installed copy would hold one user's seat against every other user).
QString lockFolder(const QString& connection, const QString& programFolder);

// Puts the shared database's store (not yet connected) into the context when connection is
// set; does nothing for the files, so no database library is touched at start.
void apply(AppContext& context, SeatSettings& seat, const QString& connection);

} // namespace StoreChoice
