/*
 * Reads and stores an on/off switch kept in a column of the Theme table of the settings database,
 * adding the column on the first store. A missing column, a failed query or an empty table reads
 * as on. store returns an empty text on success and a failure report otherwise.
 */
#include "ChartSwitch.h"

#include "ChartSwitchTexts.h"
#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ChartSwitch {

namespace {

// Asked of the file each time (not of the connection's column cache): the column appears
// while the program runs.
bool hasColumn(const QString& file)
{
    QSqlQuery query(Database::connection(file));
    query.prepare(QStringLiteral("SELECT count(*) FROM pragma_table_info('Theme') WHERE name = ? "
                                 "COLLATE NOCASE"));
    query.addBindValue(QLatin1String(column));
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

QString report(const QSqlError& error)
{
    return Database::failureReport(ChartSwitchTexts::notStored(),
                                   Database::resultCode(error), error.text());
}

} // namespace

bool isOn(const QString& settingsDatabase)
{
    if (!hasColumn(settingsDatabase))
        return true;
    QSqlQuery query(Database::connection(settingsDatabase));
    if (!query.exec(QStringLiteral("SELECT %1 FROM Theme").arg(QLatin1String(column)))
        || !query.next())
        return true;
    const QString text = query.value(0).toString().trimmed();
    // Only a stored 0 turns the switch off; 1, NULL (read as an empty text) or any other value
    // reads as on.
    return text != QLatin1String("0");
}

QString store(const QString& settingsDatabase, bool on)
{
    QString error;
    QSqlDatabase db = Database::connection(settingsDatabase, &error);
    if (!db.isOpen())
        return Database::failureReport(ChartSwitchTexts::notStored(), 0, error);
    // The column check, the ALTER and the UPDATE all run inside this transaction and are committed
    // together at the end.
    Database::Transaction transaction(settingsDatabase);
    if (!transaction.isActive())
        return Database::failureReport(ChartSwitchTexts::notStored(),
                                       transaction.failureCode(), QString());
    QSqlQuery query(db);
    // The existing row takes the default, on, when the column is added.
    if (!hasColumn(settingsDatabase)
        && !query.exec(QStringLiteral("ALTER TABLE Theme ADD COLUMN %1 INTEGER NOT NULL DEFAULT 1")
                           .arg(QLatin1String(column))))
        return report(query.lastError());
    query.prepare(QStringLiteral("UPDATE Theme SET %1 = ?").arg(QLatin1String(column)));
    // The UPDATE has no WHERE clause, so every row of Theme takes the value.
    query.addBindValue(on ? 1 : 0);
    if (!query.exec())
        return report(query.lastError());
    if (!transaction.commit())
        return Database::failureReport(ChartSwitchTexts::notStored(),
                                       transaction.failureCode(), QString());
    return QString();
}

} // namespace ChartSwitch
