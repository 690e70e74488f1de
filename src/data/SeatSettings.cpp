/*
 * Reads and writes this seat's own settings (database connection and theme) in an INI file under
 * the user's configuration folder. An environment variable can override the stored connection.
 * Each write records in lastError whether it reached the file.
 */
#include "SeatSettings.h"

#include "SeatTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString connectionKey = QStringLiteral("database/connection");
const QString themeKey = QStringLiteral("look/theme");

QString defaultFile()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("Korvelind/seat.conf"));
}

} // namespace

// An empty path selects the default file under the user's generic configuration location.
SeatSettings::SeatSettings(const QString& file) : m_file(file.isEmpty() ? defaultFile() : file) {}

QString SeatSettings::read(const QString& key) const
{
    // Each read opens the file anew, so a value another instance wrote is seen.
    QSettings settings(m_file, QSettings::IniFormat);
    return settings.value(key).toString();
}

void SeatSettings::write(const QString& key, const QString& value)
{
    // The folder is made first because QSettings does not create missing folders.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(key, value);
    // Syncing first makes status() report whether the file was actually written.
    settings.sync();
    m_error = settings.status() == QSettings::NoError
                  ? QString()
                  : SeatTexts::notStored().arg(m_file);
}

QString SeatSettings::storedConnection() const
{
    return read(connectionKey);
}

void SeatSettings::setStoredConnection(const QString& connection)
{
    write(connectionKey, connection);
}

QString SeatSettings::connection() const
{
    // A non-empty environment value wins over the stored connection; an empty one counts as unset.
    const QByteArray chosen = qgetenv("KORVELIND_DATABASE");
    return chosen.isEmpty() ? storedConnection() : QString::fromUtf8(chosen);
}

int SeatSettings::theme() const
{
    return read(themeKey).toInt();
}

void SeatSettings::setTheme(int theme)
{
    write(themeKey, QString::number(theme));
}
