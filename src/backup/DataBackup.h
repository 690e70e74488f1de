#pragma once

#include "Backup.h"

#include <QString>

#include <memory>

class AppContext;

// What the backup window's BACKUP and REASTOR work on: the main database file of the program
// folder (copied byte for byte, as always), or the shared database the seat works on. Either
// way a backup is the standard database file (.mdbB), so every backup restores on either kind.
class DataBackup
{
public:
    virtual ~DataBackup() = default;

    // Writes the backup file at target; empty text, or why not (Persian).
    virtual QString makeBackup(const QString& target, Backup::CopyReport* report = nullptr) = 0;
    // Puts the data of the backup file source in place, after keeping the data it replaces
    // at safetyCopy (when named); empty text, or why not (Persian). report->sourceRefused
    // says the chosen file itself was refused.
    virtual QString restore(const QString& source, Backup::CopyReport* report = nullptr,
                            const QString& safetyCopy = QString()) = 0;

    // The backup of the store the context works on.
    static std::unique_ptr<DataBackup> of(const AppContext& context);
};
