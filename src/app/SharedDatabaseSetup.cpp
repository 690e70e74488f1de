#include "SharedDatabaseSetup.h"

#include "PostgresStore.h"
#include "SeatSettings.h"

#include <QUrl>

namespace {

// The address with a password for one connection: in memory only, for libpq to send. The
// store's messages never repeat it.
QString withPassword(const QString& uri, const QString& password)
{
    if (password.isEmpty())
        return uri;
    return uri + (uri.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?'))
           + QStringLiteral("password=") + QString::fromLatin1(QUrl::toPercentEncoding(password));
}

} // namespace

SharedDatabaseSetup::SharedDatabaseSetup(SeatSettings& seat) : m_seat(seat) {}

SharedDatabaseAddress SharedDatabaseSetup::current() const
{
    return SharedDatabaseAddress::fromConnection(m_seat.connection(), nullptr);
}

bool SharedDatabaseSetup::chosenByEnvironment()
{
    return !qEnvironmentVariableIsEmpty("KORVELIND_DATABASE");
}

bool SharedDatabaseSetup::usesSharedDatabase() const
{
    return !m_seat.connection().isEmpty();
}

QString SharedDatabaseSetup::test(const SharedDatabaseAddress& address,
                                  const QString& password) const
{
    if (const QString missing = address.missing(); !missing.isEmpty())
        return missing;
    // The same check a start on this database makes: the login, the server's version and the
    // tables.
    PostgresStore server(withPassword(address.uri(), password), m_seat);
    return server.prepare();
}

QString SharedDatabaseSetup::save(const SharedDatabaseAddress& address)
{
    if (const QString missing = address.missing(); !missing.isEmpty())
        return missing;
    m_seat.setStoredConnection(address.uri());
    return m_seat.lastError();
}

QString SharedDatabaseSetup::useFiles()
{
    m_seat.setStoredConnection(QString());
    return m_seat.lastError();
}
