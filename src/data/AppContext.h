#pragma once

#include <QString>
#include <functional>
#include <memory>

class DesktopServices;
class SingleInstance;
class Store;

// What every window of the main program shares: the desktop services, the program folder
// with the database, skin and program paths, and the way back to a fresh main window.
class AppContext
{
public:
    AppContext(DesktopServices& services, const QString& programFolder);
    ~AppContext();

    // Where everything the program keeps is: the files of the program folder unless another
    // store was set.
    Store& store() const;
    void setStore(std::unique_ptr<Store> store);

    DesktopServices& services() const { return m_services; }
    QString programFolder() const { return m_programFolder; }
    // The folder of the executables: the program folder itself, unless an installed copy
    // keeps its data in the user's data folder apart from its read-only program files.
    QString executableFolder() const { return m_executableFolder; }
    void setExecutableFolder(const QString& folder);
    QString mainDatabase() const;     // DBKorvelind/DBKorvelind.mdb
    QString settingsDatabase() const; // DABSH.skn
    QString logoDatabase() const;     // Sample.mdb
    // Where the backup dialogs start: Back in the program folder, or the user's documents
    // folder for an installed copy.
    QString backupFolder() const;
    QString automaticBackupFolder() const; // Backups: the backups made on leaving and daily
    QString skinFile(const QString& fileName) const;
    // A program shipped beside this one, by its base name (".exe" added on Windows).
    QString programPath(const QString& baseName) const;

    QString vendorHost() const { return m_vendorHost; }
    void setVendorHost(const QString& host) { m_vendorHost = host; }
    QString shopHost() const { return m_shopHost; }
    QString channelUrl() const { return m_channelUrl; }

    static constexpr int versionMajor = 2;
    static constexpr int versionMinor = 2;
    static QString programTitle() { return QStringLiteral("Korvelind"); }

    // The lock that refuses a second running copy (none in tests that do not ask for it).
    SingleInstance* instanceLock() const { return m_instanceLock; }
    void setInstanceLock(SingleInstance* lock) { m_instanceLock = lock; }

    // Shows a new main window, loaded anew (set by whoever starts the program).
    void showMainWindow() const;
    void setMainWindowFactory(std::function<void()> factory) { m_showMain = std::move(factory); }

private:
    DesktopServices& m_services;
    QString m_programFolder;
    QString m_executableFolder;
    QString m_vendorHost;
    QString m_shopHost;
    QString m_channelUrl;
    std::function<void()> m_showMain;
    SingleInstance* m_instanceLock = nullptr;
    mutable std::unique_ptr<Store> m_store;
};
