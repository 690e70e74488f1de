#pragma once

#include <QString>

// What belongs to this seat (this user on this PC) rather than to the clinic's data: which
// database to work on and the look. Kept in the user's configuration folder
// ($XDG_CONFIG_HOME/Korvelind/seat.conf), never in a database, and readable by the user alone.
class SeatSettings
{
public:
    // The seat's settings file; `file` overrides the default place (tests).
    explicit SeatSettings(const QString& file = QString());

    QString file() const { return m_file; }

    // The shared database's connection string (a libpq URI or key=value list), empty for the
    // files on this PC. The environment variable KORVELIND_DATABASE, when set, wins.
    QString storedConnection() const;
    void setStoredConnection(const QString& connection);
    // The connection in force: KORVELIND_DATABASE when set, else the stored one.
    QString connection() const;

    // The seat's own theme while it works on a shared database (0: none chosen yet).
    int theme() const;
    void setTheme(int theme);

    // Empty when the last change reached the file, else why not (Persian).
    QString lastError() const { return m_error; }

private:
    QString read(const QString& key) const;
    void write(const QString& key, const QString& value);

    QString m_file;
    QString m_error;
};
