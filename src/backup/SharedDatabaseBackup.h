#pragma once

#include "DataBackup.h"

class DesktopServices;
class PostgresStore;

// Backup and restore of a shared database. The backup reads the server in one snapshot into a
// new main database file, which is then checked and published like a copy of the files. The
// restore checks the chosen file as for the files, reads it through a store of its own (a
// file of an earlier release is brought up to date on a copy first) and replaces the server's
// subjects, wordings and clinic name and address in one transaction: the other seats see the
// old data until the commit and the restored data from their next read.
class SharedDatabaseBackup : public DataBackup
{
public:
    SharedDatabaseBackup(DesktopServices& services, PostgresStore& server);

    QString makeBackup(const QString& target, Backup::CopyReport* report = nullptr) override;
    QString restore(const QString& source, Backup::CopyReport* report = nullptr,
                    const QString& safetyCopy = QString()) override;

private:
    DesktopServices& m_services;
    PostgresStore& m_server;
};
