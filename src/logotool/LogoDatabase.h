#pragma once

#include <QByteArray>
#include <QString>

// The logo database: table Test with the clinic's logo in field Establishment_Logo of its
// first row. The main program reads the same file while its scoring window is open, so the
// file is opened shared (rollback journal, busy time-out) and every store is one short
// write transaction.
class LogoDatabase
{
public:
    // The logo database of a program folder.
    static QString pathIn(const QString& programFolder);

    explicit LogoDatabase(const QString& filePath);
    ~LogoDatabase();
    LogoDatabase(const LogoDatabase&) = delete;
    LogoDatabase& operator=(const LogoDatabase&) = delete;

    QString filePath() const { return m_filePath; }
    bool isOpen() const { return m_open; }

    // Opens the file, creating it with an empty logo table when it is missing. A file that
    // exists but is not a usable logo database is left exactly as it is. Returns an empty
    // text on success, else a message for the user.
    QString open();

    // Makes bytes the logo: the first row's value is replaced, or a row is added when the
    // table is empty. Returns an empty text on success, else a message; on failure nothing
    // changes in the file.
    QString store(const QByteArray& bytes);

    // The stored logo; empty when the table is empty or the value is empty. *error receives
    // a message when the file cannot be read.
    QByteArray logo(QString* error = nullptr) const;

    // Rows in the logo table, -1 when it cannot be read.
    int rowCount() const;

private:
    QString m_filePath;
    bool m_open = false;
};
