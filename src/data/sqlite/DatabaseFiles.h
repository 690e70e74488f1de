#pragma once

#include <QString>
#include <QStringList>

class AppContext;
struct sqlite3;

// The three database files of the program folder: created with their tables and shipped
// contents when missing, checked when present. A file that exists but is not a usable
// database is never touched.
namespace DatabaseFiles {

// Creates what is missing, brings files of an earlier release up to date (DatabaseUpgrade)
// and checks what exists. Returns an empty text when all three are
// usable, else a message for the user naming the file and the fault. When this process holds
// the single-instance lock (or there is none), first removes the half-made copies a killed
// backup, restore or creation left beside the databases.
QString prepare(const AppContext& context);

// The stored theme row of the main database: the theme (StoredTheme: 1..11, 0 for the plain
// look) and the clinic name.
struct ThemeRow
{
    int theme = 0;
    QString clinicName;
};

// What a start finds before anything is created: the three files usable (with the theme row
// read, for the first main window), one of them missing or made by an earlier release
// (prepare() then makes it or brings it up to date), or one unusable (message names the file
// and the fault, as prepare() would; a file of a newer release is one). Opens connections of
// SQLite's own and loads no Qt SQL driver, so it needs no application object.
struct FoundFiles
{
    enum class State { Usable, Missing, Unusable };
    State state = State::Usable;
    QString message;
    ThemeRow themeRow;
};
FoundFiles inspect(const AppContext& context);

// Removes from a folder the files this program names while it writes a file whole: the new
// files of PublishedFile (with any journal SQLite kept beside them, and the six-character
// names of earlier versions) and half-made creations. Returns how many.
int removeLeftovers(const QString& folder);

// The tables of a database file and the columns each must have.
struct TableShape
{
    QString name;
    QStringList columns;
    bool uniqueCode = false; // a unique index on Code (IDE and Answer)
    QStringList optional;    // columns added later, which older files lack
};
QList<TableShape> mainTables();
QList<TableShape> settingsTables();
QList<TableShape> logoTables();

// Empty when the open database holds exactly these tables with exactly these columns, each
// optional column allowed (names compared without regard to case; extra indexes allowed), and no trigger or view; else a
// Persian message naming what is wrong.
QString checkShape(sqlite3* db, const QList<TableShape>& tables);

// Creates one main database file with its four tables and the shipped rows.
bool createMainDatabase(const QString& path, QString* error = nullptr);
bool createSettingsDatabase(const QString& path, QString* error = nullptr);
bool createLogoDatabase(const QString& path, QString* error = nullptr);

// Empty when the file is an SQLite database that passes a quick check, was not made by a
// newer release and has the shape of a main database (checkShape); else why not, in Persian. Reads the file through SQLite, so a
// "-wal" beside it counts; opens it read-only and leaves no connection open.
QString checkMainDatabase(const QString& path);

} // namespace DatabaseFiles
