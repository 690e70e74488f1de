/*
 * Builds a libpq connection URI from the settings page's fields and reads those fields back from
 * any connection string libpq can parse. Every user-typed part is percent-encoded, and an IPv6
 * host is bracketed. missing reports the first required field left blank, in the order server,
 * database, user.
 */
#include "SharedDatabaseAddress.h"

#include "PostgresTexts.h"
#include "SharedDatabaseTexts.h"

#include <QByteArray>
#include <QUrl>

#include <libpq-fe.h>


namespace {

QString encoded(const QString& part)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(part));
}

// A host as a URI holds it: an IPv6 address between brackets, anything else percent-encoded
// (a socket folder such as /run/postgresql included).
QString uriHost(const QString& host)
{
    // "::1" becomes "[::1]". A socket folder also contains no colon-free guarantee, but it starts
    // with '/', so "/run/postgresql" is encoded as "%2Frun%2Fpostgresql".
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('/')))
        return QLatin1Char('[') + host + QLatin1Char(']');
    return encoded(host);
}

QString libpqReason(const char* message)
{
    return QString::fromUtf8(message).trimmed();
}

} // namespace

QString SharedDatabaseAddress::uri() const
{
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        text += encoded(user) + QLatin1Char('@');
    // Host and port are trimmed; user and database are used exactly as typed.
    text += uriHost(host.trimmed());
    if (!port.trimmed().isEmpty())
        text += QLatin1Char(':') + encoded(port.trimmed());
    text += QLatin1Char('/') + encoded(database);
    if (!sslMode.isEmpty())
        text += QStringLiteral("?sslmode=") + encoded(sslMode);
    return text;
}

QString SharedDatabaseAddress::missing() const
{
    if (host.trimmed().isEmpty())
        return SharedDatabaseTexts::serverMissing();
    if (database.isEmpty())
        return SharedDatabaseTexts::databaseMissing();
    if (user.isEmpty())
        return SharedDatabaseTexts::userMissing();
    return {};
}

SharedDatabaseAddress SharedDatabaseAddress::fromConnection(const QString& connection,
                                                            QString* error)
{
    SharedDatabaseAddress address;
    char* message = nullptr;
    // libpq accepts either a URI or a key=value list here. On failure it allocates the message,
    // which must be freed with PQfreemem.
    PQconninfoOption* options = PQconninfoParse(connection.toUtf8().constData(), &message);
    if (!options) {
        if (error)
            *error = PostgresTexts::wrongAddress().arg(
                message ? libpqReason(message) : QString());
        PQfreemem(message);
        return address;
    }
    // The option array ends at the entry with a null keyword. Options without a value are skipped,
    // and keys other than these five are dropped.
    for (PQconninfoOption* option = options; option->keyword; ++option) {
        if (!option->val)
            continue;
        const QByteArray keyword(option->keyword);
        const QString value = QString::fromUtf8(option->val);
        if (keyword == "host")
            address.host = value;
        else if (keyword == "port")
            address.port = value;
        else if (keyword == "dbname")
            address.database = value;
        else if (keyword == "user")
            address.user = value;
        else if (keyword == "sslmode")
            address.sslMode = value;
    }
    PQconninfoFree(options);
    // A successful parse clears any earlier error, so callers can test it for emptiness.
    if (error)
        error->clear();
    return address;
}
