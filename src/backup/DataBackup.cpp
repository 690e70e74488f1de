/*
 * Chooses, from the context's store, which kind of backup BACKUP and REASTOR use, and wraps a
 * plain database file for the case without a server.
 */
#include "DataBackup.h"

#include "AppContext.h"
#include "PostgresStore.h"
#include "SharedDatabaseBackup.h"

namespace {

// The main database file of the program folder.
class FileBackup : public DataBackup
{
public:
    explicit FileBackup(const QString& database) : m_database(database) {}

    QString makeBackup(const QString& target, Backup::CopyReport* report) override
    {
        // Both directions hand Backup the fixed database path, with a default-constructed third
        // argument.
        return Backup::makeBackup(m_database, target, {}, report);
    }
    QString restore(const QString& source, Backup::CopyReport* report,
                    const QString& safetyCopy) override
    {
        return Backup::restoreBackup(source, m_database, {}, report, safetyCopy);
    }

private:
    QString m_database;
};

} // namespace

std::unique_ptr<DataBackup> DataBackup::of(const AppContext& context)
{
    // dynamic_cast yields null for any store that is not a PostgresStore, which then falls through
    // to the file backup.
    if (auto* server = dynamic_cast<PostgresStore*>(&context.store()))
        return std::make_unique<SharedDatabaseBackup>(context.services(), *server);
    return std::make_unique<FileBackup>(context.mainDatabase());
}
