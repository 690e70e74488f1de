#include "SqliteStore.h"

#include "Database.h"
#include "DatabaseFiles.h"
#include "LogoFileTexts.h"
#include "QuestionNumber.h"
#include "ScratchConnection.h"
#include "SqliteErrors.h"
#include "StoredNames.h"
#include "StoredTheme.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <functional>
#include <utility>

// The clinic's settings in two files (theme, name and address in the main file; the logo and
// chart switches in the settings file, one row each), the question wordings in the main file
// and the logo in the logo file.

namespace {

using Kind = StoreError::Kind;
using Fields = QList<std::pair<QString, QVariant>>;

using Database::quoted;

// The shared connection to a file, or why there is none.
StoreError open(const QString& file, QSqlDatabase* db)
{
    QString fault;
    *db = Database::connection(file, &fault);
    return db->isOpen() ? StoreError::none() : StoreError::of(Kind::Unreachable, 0, fault);
}

// Runs a read on a file's shared connection; the error says why it did not run.
StoreError read(const QString& file, QSqlQuery* query, const QString& sql)
{
    QSqlDatabase db;
    if (StoreError error = open(file, &db); error.failed())
        return error;
    *query = QSqlQuery(db);
    query->setForwardOnly(true);
    if (!query->exec(sql))
        return SqliteErrors::fromQuery(query->lastError());
    return StoreError::none();
}

// One write on one file, whole or not at all. The write lock is taken at the start, so a
// reader holding the file (the logo tool, another window's read) is waited for, up to the busy
// time-out, instead of the write failing half-way.
class Write
{
public:
    explicit Write(const QString& file)
    {
        if (m_error = open(file, &m_db); m_error.failed())
            return;
        QSqlQuery begin(m_db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            m_error = SqliteErrors::fromQuery(begin.lastError());
    }
    ~Write()
    {
        if (!m_committed && m_db.isOpen())
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
    }
    Write(const Write&) = delete;
    Write& operator=(const Write&) = delete;

    // Why the write could not start; none once it runs.
    StoreError error() const { return m_error; }
    QSqlQuery query() const { return QSqlQuery(m_db); }

    StoreError commit()
    {
        QSqlQuery commit(m_db);
        if (!commit.exec(QStringLiteral("COMMIT")))
            return SqliteErrors::fromQuery(commit.lastError()); // the destructor rolls back
        m_committed = true;
        return StoreError::none();
    }

private:
    QSqlDatabase m_db;
    StoreError m_error;
    bool m_committed = false;
};

// Sets fields of a settings table's one row, adding the row when the table has none (a
// setting must not be reported stored and then be lost). `first` runs inside the same write
// before the fields are set.
StoreError setSettingsRow(const QString& file, const QString& table, const Fields& fields,
                          const std::function<StoreError(Write&)>& first = {})
{
    Write write(file);
    if (write.error().failed())
        return write.error();
    if (first)
        if (StoreError error = first(write); error.failed())
            return error;

    QStringList assignments;
    QStringList names;
    for (const auto& field : fields) {
        assignments << quoted(field.first) + QStringLiteral(" = ?");
        names << quoted(field.first);
    }
    QSqlQuery update = write.query();
    update.prepare(QStringLiteral("UPDATE %1 SET %2").arg(quoted(table), assignments.join(", ")));
    for (const auto& field : fields)
        update.addBindValue(field.second);
    if (!update.exec())
        return SqliteErrors::fromQuery(update.lastError());
    if (update.numRowsAffected() == 0) {
        QSqlQuery insert = write.query();
        insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quoted(table), names.join(", "),
                                QStringList(names.size(), QStringLiteral("?")).join(", ")));
        for (const auto& field : fields)
            insert.addBindValue(field.second);
        if (!insert.exec())
            return SqliteErrors::fromQuery(insert.lastError());
    }
    return write.commit();
}

// Whether the settings table has the chart switch's column, which files made before the
// switch existed lack. Asked of the file each time (not of a cache): the column appears while
// the program runs.
StoreError hasChartColumn(Write& write, bool* has)
{
    QSqlQuery query = write.query();
    query.prepare(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ? "
                                 "COLLATE NOCASE"));
    query.addBindValue(StoredNames::switches);
    query.addBindValue(StoredNames::chartSwitch);
    if (!query.exec() || !query.next())
        return SqliteErrors::fromQuery(query.lastError());
    *has = query.value(0).toInt() > 0;
    return StoreError::none();
}

// Why an existing file cannot serve as the logo file; empty when it can. Reads only, on a
// connection of its own, so a foreign file is left exactly as it is. *busy tells that another
// program holds the file, which is no fault of the file.
QString logoFileUnusableBecause(const QString& path, bool* busy)
{
    // How long the check waits for another program that is writing the file: short, since
    // the logo tool's window waits with it and the user can simply try again.
    constexpr int checkWaitMs = 1000;
    if (!Database::hasSqliteHeader(path))
        return LogoFileTexts::notADatabase();
    ScratchConnection connection(path, true);
    if (!connection.isOpen())
        return connection.lastError();
    sqlite3_busy_timeout(Database::nativeHandle(connection.db()), checkWaitMs);
    QSqlQuery query(connection.db());
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next()) {
        *busy = SqliteErrors::fromQuery(query.lastError()).kind == Kind::Busy;
        return query.lastError().text();
    }
    if (query.value(0).toString() != QLatin1String("ok"))
        return query.value(0).toString();
    query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    query.addBindValue(StoredNames::logo);
    if (!query.exec())
        return query.lastError().text();
    bool tableFound = false;
    while (query.next()) {
        tableFound = true;
        if (query.value(0).toString().compare(StoredNames::logoField, Qt::CaseInsensitive) == 0)
            return QString();
    }
    return tableFound ? LogoFileTexts::fieldMissing().arg(StoredNames::logoField)
                      : LogoFileTexts::tableMissing();
}

} // namespace

Stored<ClinicSettings> SqliteStore::clinicSettings()
{
    Stored<ClinicSettings> result;
    ClinicSettings& settings = result.value;
    {
        QSqlQuery query;
        result.error = read(mainFile(), &query,
                            QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY rowid LIMIT 1")
                                .arg(quoted(StoredNames::theme), quoted(StoredNames::clinicName),
                                     quoted(StoredNames::clinicAddress),
                                     quoted(StoredNames::clinic)));
        if (result.failed())
            return result;
        // Without a row nothing is stored: no theme (the plain look), no name.
        settings.theme = 0;
        if (query.next()) {
            settings.theme = StoredTheme::fromText(query.value(0).toString());
            settings.name = query.value(1).toString();
            settings.address = query.value(2).toString();
        }
    }
    QSqlQuery query;
    result.error = read(settingsFile(), &query,
                        QStringLiteral("SELECT * FROM %1 ORDER BY rowid LIMIT 1")
                            .arg(quoted(StoredNames::switches)));
    if (result.failed())
        return result;
    if (query.next()) {
        const QSqlRecord row = query.record();
        settings.showLogo = row.value(StoredNames::logoSwitch).toInt() != 0;
        // Files made before the chart switch existed lack its column: the chart is printed.
        const int chart = row.indexOf(StoredNames::chartSwitch);
        settings.showChart =
            chart < 0 || row.value(chart).toString().trimmed() != QLatin1String("0");
    }
    return result;
}

StoreError SqliteStore::saveTheme(int theme)
{
    return setSettingsRow(mainFile(), StoredNames::clinic,
                          {{StoredNames::theme, QString::number(theme)}});
}

StoreError SqliteStore::saveClinicDetails(const QString& name, const QString& address)
{
    return setSettingsRow(mainFile(), StoredNames::clinic,
                          {{StoredNames::clinicName, name}, {StoredNames::clinicAddress, address}});
}

StoreError SqliteStore::saveLogoSwitch(bool show)
{
    return setSettingsRow(settingsFile(), StoredNames::switches,
                          {{StoredNames::logoSwitch, show ? 1 : 0}});
}

StoreError SqliteStore::saveChartSwitch(bool show)
{
    // The first store adds the column beside the logo switch, in the same write; the row
    // there takes the default, on.
    const auto addColumn = [](Write& write) {
        bool has = false;
        if (StoreError error = hasChartColumn(write, &has); error.failed())
            return error;
        QSqlQuery query = write.query();
        if (!has
            && !query.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 INTEGER NOT NULL DEFAULT 1")
                               .arg(quoted(StoredNames::switches),
                                    quoted(StoredNames::chartSwitch))))
            return SqliteErrors::fromQuery(query.lastError());
        return StoreError::none();
    };
    return setSettingsRow(settingsFile(), StoredNames::switches,
                          {{StoredNames::chartSwitch, show ? 1 : 0}}, addColumn);
}

Stored<QStringList> SqliteStore::questionWordings()
{
    Stored<QStringList> result;
    QSqlQuery query;
    result.error = read(mainFile(), &query,
                        QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY rowid")
                            .arg(quoted(StoredNames::wordingItem), quoted(StoredNames::wordingText),
                                 quoted(StoredNames::wordings)));
    if (result.failed())
        return result;
    QList<bool> found(Questionnaire::itemCount, false);
    result.value = QStringList(Questionnaire::itemCount, QString());
    while (query.next()) {
        // An item is the row keyed by its number exactly ("5", not "05"); the first row wins.
        const int item = QuestionNumber::fromText(query.value(0).toString());
        if (item == 0 || found.at(item - 1))
            continue;
        found[item - 1] = true;
        result.value[item - 1] = query.value(1).toString();
    }
    return result;
}

StoreError SqliteStore::saveQuestionWording(int item, const QString& wording)
{
    if (item < 1 || item > Questionnaire::itemCount)
        return StoreError::of(Kind::NotFound);
    Write write(mainFile());
    if (write.error().failed())
        return write.error();
    QSqlQuery update = write.query();
    update.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                       .arg(quoted(StoredNames::wordings), quoted(StoredNames::wordingText),
                            quoted(StoredNames::wordingItem)));
    update.addBindValue(wording);
    update.addBindValue(QuestionNumber::text(item));
    if (!update.exec())
        return SqliteErrors::fromQuery(update.lastError());
    if (update.numRowsAffected() == 0)
        return StoreError::of(Kind::NotFound);
    return write.commit();
}

Stored<QByteArray> SqliteStore::logo()
{
    Stored<QByteArray> result;
    QSqlQuery query;
    result.error = read(logoFile(), &query,
                        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                            .arg(quoted(StoredNames::logoField), quoted(StoredNames::logo)));
    if (!result.failed() && query.next())
        result.value = query.value(0).toByteArray();
    return result;
}

StoreError SqliteStore::storeLogo(const QByteArray& bytes)
{
    // The logo is the first row's; the table never gets a second row from here.
    Write write(logoFile());
    if (write.error().failed())
        return write.error();
    QSqlQuery first = write.query();
    if (!first.exec(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1")
                        .arg(quoted(StoredNames::logo))))
        return SqliteErrors::fromQuery(first.lastError());
    const QVariant firstRow = first.next() ? first.value(0) : QVariant();
    first.finish();

    QSqlQuery store = write.query();
    if (firstRow.isValid()) {
        store.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                          .arg(quoted(StoredNames::logo), quoted(StoredNames::logoField)));
        store.addBindValue(bytes);
        store.addBindValue(firstRow);
    } else {
        store.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                          .arg(quoted(StoredNames::logo), quoted(StoredNames::logoField)));
        store.addBindValue(bytes);
    }
    if (!store.exec())
        return SqliteErrors::fromQuery(store.lastError());
    store.finish();
    return write.commit();
}

StoreError SqliteStore::prepareLogo()
{
    const QString path = logoFile();
    QString fault;
    if (!QFileInfo::exists(path) && !DatabaseFiles::createLogoDatabase(path, &fault))
        return StoreError::of(Kind::Unreachable, 0, fault);
    bool busy = false;
    fault = logoFileUnusableBecause(path, &busy);
    if (busy)
        return StoreError::of(Kind::Busy, SQLITE_BUSY, fault);
    if (!fault.isEmpty())
        return StoreError::of(Kind::Other, 0, fault);
    QSqlDatabase db;
    if (StoreError error = open(path, &db); error.failed())
        return StoreError::of(Kind::Other, 0, error.reason);
    return StoreError::none();
}
