#include "SharedDatabaseBackup.h"

#include "AppContext.h"
#include "BackupTexts.h"
#include "Database.h"
#include "DatabaseCopy.h"
#include "DatabaseNames.h"
#include "EventPassClock.h"
#include "PostgresStore.h"
#include "PublishedFile.h"
#include "SqliteFile.h"
#include "Store.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// A program folder of its own in the temporary folder (owner-only, as the process makes
// everything), dropped with every connection to its files.
class ScratchFolder
{
public:
    ScratchFolder() = default;
    ~ScratchFolder()
    {
        if (m_folder.isValid())
            for (const QString& file : DatabaseNames::all())
                Database::close(QDir(m_folder.path()).filePath(file));
    }
    bool isValid() const { return m_folder.isValid(); }
    QString file(const QString& name) const { return QDir(m_folder.path()).filePath(name); }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

// Backs the server up to target, with the window served on clock.
QString backUp(PostgresStore& server, const QString& target, EventPassClock& clock,
               Backup::Method* method)
{
    const QString destination = PublishedFile::resolvedTarget(target);
    if (const QString fault = Backup::prepareTarget(destination); !fault.isEmpty())
        return fault;
    ScratchFolder scratch;
    if (!scratch.isValid())
        return BackupTexts::diskFault();
    const QString snapshot = scratch.file(QStringLiteral("snapshot.mdb"));
    if (const QString fault = server.writeMainDatabase(snapshot, [&clock] {
            if (clock.due())
                clock.pass();
        });
        !fault.isEmpty())
        return fault;
    // The finished file goes out as a copy of the files would: checked, then published.
    SqliteFile reader(snapshot, SQLITE_OPEN_READONLY, Database::busyTimeoutMs);
    DatabaseCopy::ReadTransaction reading(reader.handle());
    if (!reading.isHeld())
        return DatabaseCopy::describeSqliteError(reader.handle() ? reading.resultCode()
                                                                 : reader.resultCode());
    return DatabaseCopy::copyTo(reading, destination, {}, clock, method);
}

} // namespace

SharedDatabaseBackup::SharedDatabaseBackup(DesktopServices& services, PostgresStore& server)
    : m_services(services)
    , m_server(server)
{
}

QString SharedDatabaseBackup::makeBackup(const QString& target, Backup::CopyReport* report)
{
    EventPassClock clock;
    Backup::Method method = Backup::Method::None;
    const QString fault = backUp(m_server, target, clock, &method);
    clock.pass();
    if (report) {
        report->method = method;
        report->longestGapMs = double(clock.longestGapUs()) / 1000.0;
    }
    return fault;
}

QString SharedDatabaseBackup::restore(const QString& source, Backup::CopyReport* report,
                                      const QString& safetyCopy)
{
    if (const QString refused = Backup::refusedSource(source); !refused.isEmpty()) {
        if (report)
            report->sourceRefused = true;
        return refused;
    }
    EventPassClock clock;
    // The file is read through a store of the files of its own, on a copy, so that a backup
    // of an earlier release is brought up to date without the chosen file being changed.
    ScratchFolder scratch;
    if (!scratch.isValid())
        return BackupTexts::diskFault();
    AppContext copy(m_services, scratch.path());
    QDir().mkpath(QFileInfo(copy.mainDatabase()).absolutePath());
    if (!QFile::copy(source, copy.mainDatabase()))
        return BackupTexts::diskFault();
    Store& backup = copy.store();
    if (const QString fault = backup.prepare(); !fault.isEmpty()) {
        if (report)
            report->sourceRefused = true;
        return BackupTexts::sourceNotBackup() + QLatin1Char('\n') + fault;
    }
    if (!safetyCopy.isEmpty()) {
        Backup::Method method = Backup::Method::None;
        if (const QString fault = backUp(m_server, safetyCopy, clock, &method);
            !fault.isEmpty())
            return BackupTexts::safetyCopyFailed() + QLatin1Char('\n') + fault;
    }
    const QString fault = m_server.replaceFrom(backup, [&clock] {
        if (clock.due())
            clock.pass();
    });
    backup.reconnect();
    clock.pass();
    if (report)
        report->longestGapMs = double(clock.longestGapUs()) / 1000.0;
    return fault;
}
