/*
 * Holds the paths and hosts every window shares. They are derived from the program folder given at
 * start and, for program paths and the backup folder, from the executable folder, which starts
 * equal to it. The store is created on first use unless one was set before.
 */
#include "AppContext.h"

#include "DatabaseNames.h"
#include "SqliteStore.h"
#include "VendorHost.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef KORVELIND_SHOP_HOST
#define KORVELIND_SHOP_HOST "http://shop.example.com"
#endif
#ifndef KORVELIND_CHANNEL_URL
#define KORVELIND_CHANNEL_URL "https://t.me/s/example"
#endif

AppContext::AppContext(DesktopServices& services, const QString& programFolder)
    : m_services(services)
    , m_programFolder(QDir(programFolder).absolutePath())
    , m_executableFolder(m_programFolder)
    , m_vendorHost(VendorHost::fromEnvironment())
    , m_shopHost(QStringLiteral(KORVELIND_SHOP_HOST))
    , m_channelUrl(QStringLiteral(KORVELIND_CHANNEL_URL))
{
}

AppContext::~AppContext() = default;

Store& AppContext::store() const
{
    // The store is created lazily even through a const reference, which is why the member is
    // mutable. A store given to setStore replaces, and destroys, any earlier one.
    if (!m_store)
        m_store = std::make_unique<SqliteStore>(*this);
    return *m_store;
}

void AppContext::setStore(std::unique_ptr<Store> store)
{
    m_store = std::move(store);
}

QString AppContext::mainDatabase() const
{
    return QDir(m_programFolder).filePath(DatabaseNames::main);
}

QString AppContext::settingsDatabase() const
{
    return QDir(m_programFolder).filePath(DatabaseNames::settings);
}

QString AppContext::logoDatabase() const
{
    return QDir(m_programFolder).filePath(LogoTable::fileName);
}

void AppContext::setExecutableFolder(const QString& folder)
{
    m_executableFolder = QDir(folder).absolutePath();
}

QString AppContext::backupFolder() const
{
    // Both folders are made absolute before they are stored, so an executable folder set back to
    // the program folder compares equal and keeps backups in Back.
    if (m_executableFolder == m_programFolder)
        return QDir(m_programFolder).filePath(QStringLiteral("Back"));
    // The user keeps backups with their own documents, not in a hidden data folder.
    const QString documents =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When the documents location is empty or not a folder, the home folder is used.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString AppContext::automaticBackupFolder() const
{
    return QDir(m_programFolder).filePath(QStringLiteral("Backups"));
}

QString AppContext::skinFile(const QString& fileName) const
{
    return QDir(m_programFolder).filePath(fileName);
}

QString AppContext::programPath(const QString& baseName) const
{
#ifdef Q_OS_WIN
    return QDir(m_executableFolder).filePath(baseName + QStringLiteral(".exe"));
#else
    return QDir(m_executableFolder).filePath(baseName);
#endif
}

void AppContext::showMainWindow() const
{
    // Does nothing when no factory has been set.
    if (m_showMain)
        m_showMain();
}
