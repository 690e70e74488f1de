#include "SharedDatabaseSetup.h"

#include "PostgresStore.h"
#include "SeatSettings.h"

#include <QByteArray>

namespace {

// Gives libpq a password for what runs while it lives (the store's own connection reads it
// from the environment, as from ~/.pgpass), and puts back what was there before.
class PasswordForNow
{
public:
    explicit PasswordForNow(const QString& password)
        : m_had(qEnvironmentVariableIsSet(name))
        , m_before(qgetenv(name))
        , m_set(!password.isEmpty())
    {
        if (m_set)
            qputenv(name, password.toUtf8());
    }
    ~PasswordForNow()
    {
        if (!m_set)
            return;
        if (m_had)
            qputenv(name, m_before);
        else
            qunsetenv(name);
    }
    PasswordForNow(const PasswordForNow&) = delete;
    PasswordForNow& operator=(const PasswordForNow&) = delete;

private:
    static constexpr const char* name = "PGPASSWORD";
    bool m_had;
    QByteArray m_before;
    bool m_set;
};

} // namespace

SharedDatabaseSetup::SharedDatabaseSetup(SeatSettings& seat) : m_seat(seat) {}

SharedDatabaseAddress SharedDatabaseSetup::current() const
{
    return SharedDatabaseAddress::fromConnection(m_seat.connection(), nullptr);
}

bool SharedDatabaseSetup::chosenByEnvironment() const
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
    const PasswordForNow given(password);
    PostgresStore server(address.uri(), m_seat);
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
