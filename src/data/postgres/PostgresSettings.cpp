/*
 * Reads and writes the clinic's settings, the question wordings and the logo on the shared
 * database through PostgresStore's run and change. Each statement is built once, into a static
 * byte array, on first use. Only the theme is kept on the seat through SeatSettings; the name,
 * address, switches, wordings and logo live in server tables. change reports NotFound when no row
 * was touched, so saving the clinic details or a switch fails when the clinic table holds no row.
 */
#include "PostgresSchema.h"
#include "PostgresStore.h"
#include "PostgresTexts.h"
#include "SeatSettings.h"
#include "StoredNames.h"

#include <sqlite3.h>

using PostgresSchema::quoted;

namespace {

// Updates the clinic's one row.
QByteArray clinicUpdate(const QString& assignments)
{
    // There is no WHERE clause: every row of the clinic table is updated.
    return QStringLiteral("UPDATE %1 SET %2").arg(quoted(StoredNames::clinic), assignments).toUtf8();
}

QString switchAssignment(const QString& field)
{
    // The cast lets the switch arrive as the text 0 or 1 and be stored as an integer.
    return QStringLiteral("%1 = $1::integer").arg(quoted(field));
}

PostgresStore::Param switchValue(bool on)
{
    return PostgresStore::Param::text(on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

Stored<ClinicSettings> PostgresStore::clinicSettings()
{
    using namespace StoredNames;
    static const QByteArray statement =
        QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 LIMIT 1")
            .arg(quoted(theme), quoted(clinicName), quoted(clinicAddress), quoted(logoSwitch),
                 quoted(chartSwitch), quoted(clinic))
            .toUtf8();
    Stored<ClinicSettings> settings;
    Result result;
    settings.error = run(statement, {}, &result);
    if (settings.failed())
        return settings;
    if (result.rows() == 0) {
        settings.error = StoreError::of(StoreError::Kind::NotFound);
        return settings;
    }
    ClinicSettings& value = settings.value;
    // The look is the seat's own; the server's theme serves a seat that has chosen none.
    const int serverTheme = result.text(0, 0).trimmed().toInt();
    // For example, a seat theme of 0 with a server theme of 3 gives 3; with both at 0, or an
    // unreadable server value, the result is 1.
    value.theme = m_seat.theme() > 0 ? m_seat.theme() : (serverTheme > 0 ? serverTheme : 1);
    value.name = result.text(0, 1);
    value.address = result.text(0, 2);
    value.showLogo = result.text(0, 3).trimmed().toInt() != 0;
    // A null or any value other than 0 shows the chart, so the chart is on unless switched off,
    // while the logo shows only for a non-zero number (null reads as 0).
    value.showChart = result.isNull(0, 4) || result.text(0, 4).trimmed() != QLatin1String("0");
    return settings;
}

StoreError PostgresStore::saveTheme(int theme)
{
    // Only the seat's own setting changes; the server's theme column is left as it is.
    m_seat.setTheme(theme);
    if (!m_seat.lastError().isEmpty())
        return StoreError::of(StoreError::Kind::ReadOnly, SQLITE_CANTOPEN, m_seat.lastError());
    return StoreError::none();
}

StoreError PostgresStore::saveClinicDetails(const QString& name, const QString& address)
{
    using namespace StoredNames;
    static const QByteArray statement = clinicUpdate(
        QStringLiteral("%1 = $1, %2 = $2").arg(quoted(clinicName), quoted(clinicAddress)));
    return change(statement, {Param::text(name), Param::text(address)});
}

StoreError PostgresStore::saveLogoSwitch(bool show)
{
    static const QByteArray statement = clinicUpdate(switchAssignment(StoredNames::logoSwitch));
    return change(statement, {switchValue(show)});
}

StoreError PostgresStore::saveChartSwitch(bool show)
{
    static const QByteArray statement = clinicUpdate(switchAssignment(StoredNames::chartSwitch));
    return change(statement, {switchValue(show)});
}

Stored<QStringList> PostgresStore::questionWordings()
{
    using namespace StoredNames;
    static const QByteArray statement = QStringLiteral("SELECT %1, %2 FROM %3")
                                            .arg(quoted(wordingItem), quoted(wordingText),
                                                 quoted(wordings))
                                            .toUtf8();
    Stored<QStringList> found;
    Result result;
    found.error = run(statement, {}, &result);
    if (found.failed())
        return found;
    // The list always holds itemCount entries, empty where the server has no row. Rows with an
    // item number outside 1 to itemCount are ignored, and a later row for the same item overwrites
    // an earlier one.
    for (int item = 1; item <= Questionnaire::itemCount; ++item)
        found.value << QString();
    for (int r = 0; r < result.rows(); ++r) {
        const int item = result.text(r, 0).trimmed().toInt();
        if (item >= 1 && item <= Questionnaire::itemCount)
            found.value[item - 1] = result.text(r, 1);
    }
    return found;
}

StoreError PostgresStore::saveQuestionWording(int item, const QString& wording)
{
    using namespace StoredNames;
    // The item's row is changed, or made when it is missing, in one statement.
    static const QByteArray statement =
        QStringLiteral("WITH changed AS (UPDATE %1 SET %3 = $2 WHERE %2 = $1 RETURNING 1) "
                       "INSERT INTO %1 (%2, %3) SELECT $1, $2 WHERE NOT EXISTS (SELECT 1 FROM changed)")
            .arg(quoted(wordings), quoted(wordingItem), quoted(wordingText))
            .toUtf8();
    // Items outside 1 to itemCount are refused before any statement runs.
    if (item < 1 || item > Questionnaire::itemCount)
        return StoreError::of(StoreError::Kind::NotFound);
    // run is used instead of change because the command's count is the INSERT's, which is zero
    // when the UPDATE did the work; change would then report NotFound.
    return run(statement, {Param::text(QString::number(item)), Param::text(wording)});
}

Stored<QByteArray> PostgresStore::logo()
{
    using namespace StoredNames;
    static const QByteArray statement =
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL LIMIT 1")
            .arg(quoted(logoField), quoted(StoredNames::logo))
            .toUtf8();
    Stored<QByteArray> found;
    Result result;
    // The last argument asks for binary results, so the bytea arrives as raw bytes; with no logo
    // row the value stays empty and no error is set.
    found.error = run(statement, {}, &result, true);
    if (!found.failed() && result.rows() > 0)
        found.value = result.bytes(0, 0).toByteArray();
    return found;
}

StoreError PostgresStore::storeLogo(const QByteArray& bytes)
{
    using namespace StoredNames;
    // The old logo goes and the new one comes in one statement; empty bytes leave none.
    static const QByteArray statement =
        QStringLiteral("WITH gone AS (DELETE FROM %1) INSERT INTO %1 (%2) "
                       "SELECT $1::bytea WHERE octet_length($1::bytea) > 0")
            .arg(quoted(StoredNames::logo), quoted(logoField))
            .toUtf8();
    // Empty bytes delete the old logo and insert nothing, so logo() then returns empty bytes.
    return run(statement, {Param::bytes(bytes)});
}

StoreError PostgresStore::prepareLogo()
{
    using namespace StoredNames;
    // The logo's table is one of the shared database's, made with the others by
    // --create-shared-database; here it is only looked at.
    static const QByteArray statement = QStringLiteral("SELECT %1 FROM %2 LIMIT 0")
                                            .arg(quoted(logoField), quoted(StoredNames::logo))
                                            .toUtf8();
    // LIMIT 0 reads no rows but still fails when the table or the column is missing.
    const StoreError error = run(statement);
    // Only errors of kind Other are replaced by the missing-tables text; connection loss, Busy and
    // ReadOnly pass through as they are.
    if (error.kind == StoreError::Kind::Other)
        return StoreError::of(StoreError::Kind::Other, error.code,
                              PostgresTexts::tablesMissing().arg(location()));
    return error;
}
