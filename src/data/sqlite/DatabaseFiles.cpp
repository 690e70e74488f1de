#include "DatabaseFiles.h"

#include "AppContext.h"
#include "Database.h"
#include "DatabaseSchema.h"
#include "DatabaseUpgrade.h"
#include "LogoTable.h"
#include "PublishedFile.h"
#include "ScratchConnection.h"
#include "SqliteFile.h"
#include "SqliteStatement.h"
#include "ShippedQuestions.h"

#include "SingleInstance.h"
#include "StoredNames.h"
#include "StoredTheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>

namespace DatabaseFiles {

namespace {

QString notADatabase()
{
    return QStringLiteral("اين پرونده پايگاه داده اين برنامه نيست.");
}

QString damaged()
{
    return QStringLiteral("اين پرونده آسيب ديده است.");
}

QString quotedName(const QString& name)
{
    return QStringLiteral("«%1»").arg(name);
}

// A table or field name as SQL writes it: quoted when it is a keyword ("Group") or no plain
// identifier (the answer fields "1", "2", ...).
QString name(const QString& stored)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QByteArray utf8 = stored.toUtf8();
    if (plain.match(stored).hasMatch()
        && !sqlite3_keyword_check(utf8.constData(), int(utf8.size())))
        return stored;
    return QLatin1Char('"') + stored + QLatin1Char('"');
}

QString createIndex(const QString& kind, const QString& table, const QString& field)
{
    return QStringLiteral("CREATE %1 %2 ON %3 (%4)")
        .arg(kind, name(table + QLatin1Char('_') + field), name(table), name(field));
}

// The tables and indexes of a new main file, named as StoredNames and the questionnaire say.
// A subject's code is unique; it and the particulars the directory looks subjects up by
// (first name, last name, group) compare without regard to letter case and are indexed.
QStringList mainTableStatements()
{
    const QStringList& particulars = StoredNames::subjectFields;
    const QString& code = StoredNames::code;
    // In Subject's order: the first and last name second and third, the group last.
    const QStringList lookedUp = {particulars.at(1), particulars.at(2), particulars.last()};
    const QString codeColumn = name(code) + QStringLiteral(" TEXT NOT NULL COLLATE NOCASE");

    QStringList subjectColumns{codeColumn};
    for (const QString& field : particulars.mid(1))
        subjectColumns << name(field)
                              + (lookedUp.contains(field) ? QStringLiteral(" TEXT COLLATE NOCASE")
                                                          : QStringLiteral(" TEXT"));
    for (const QString& field : StoredNames::scoreFields())
        subjectColumns << name(field) + QStringLiteral(" TEXT");
    QStringList answerColumns{codeColumn};
    for (const QString& field : StoredNames::answerFields())
        answerColumns << name(field) + QStringLiteral(" TEXT");
    const QString createTable = QStringLiteral("CREATE TABLE %1 (%2)");
    const QString unique = QStringLiteral("UNIQUE INDEX");
    const QString index = QStringLiteral("INDEX");

    QStringList statements = {
        QStringLiteral("CREATE TABLE %1 (%2 TEXT, %3 TEXT, %4 TEXT)")
            .arg(name(StoredNames::clinic), name(StoredNames::theme),
                 name(StoredNames::clinicName), name(StoredNames::clinicAddress)),
        createTable.arg(name(StoredNames::subjects), subjectColumns.join(QStringLiteral(", "))),
        createIndex(unique, StoredNames::subjects, code),
    };
    for (const QString& field : lookedUp)
        statements << createIndex(index, StoredNames::subjects, field);
    statements << createTable.arg(name(StoredNames::answers),
                                  answerColumns.join(QStringLiteral(", ")))
               << createIndex(unique, StoredNames::answers, code)
               << QStringLiteral("CREATE TABLE %1 (%2 TEXT, %3 TEXT)")
                      .arg(name(StoredNames::wordings), name(StoredNames::wordingItem),
                           name(StoredNames::wordingText))
               << createIndex(index, StoredNames::wordings, StoredNames::wordingItem);
    return statements;
}

// Builds the file under a temporary name and moves it into place only when complete,
// so a failed creation never leaves a half-made database behind.
bool createFile(const QString& path, const QStringList& statements,
                const QList<QVariantList>& bindings, QString* error)
{
    const QString fault = createDatabaseFile(path, statements, bindings);
    if (!fault.isEmpty() && error)
        *error = fault;
    return fault.isEmpty();
}

// True when a unique index covers exactly the code field of a table.
bool hasUniqueCode(sqlite3* db, const QString& table)
{
    SqliteStatement query(db, "SELECT count(*) FROM pragma_index_list(?) AS list "
                              "WHERE list.\"unique\" = 1 AND (SELECT group_concat(name) FROM "
                              "pragma_index_info(list.name)) = ? COLLATE NOCASE");
    return query.bind(1, table) && query.bind(2, StoredNames::code) && query.next()
           && query.text(0).toInt() > 0;
}

QString checkFile(const QString& path, const QList<TableShape>& tables)
{
    if (!Database::hasSqliteHeader(path))
        return notADatabase();
    const SqliteFile file(path, SQLITE_OPEN_READONLY, Database::busyTimeoutMs);
    if (!file.handle())
        return notADatabase();
    {
        // SQLite's quick check over the whole file, then its shape (for a file from elsewhere).
        SqliteStatement check(file.handle(), "PRAGMA quick_check");
        if (!check.next())
            return Database::describeFailure(check.resultCode());
        if (check.text(0) != QLatin1String("ok"))
            return damaged();
    }
    const int version = DatabaseSchema::versionOf(file.handle());
    if (const QString newer = DatabaseUpgrade::refuseNewer(version, DatabaseSchema::File::Main);
        !newer.isEmpty())
        return newer;
    return checkShape(file.handle(), tables);
}

// A journal SQLite did not play back when the file was read (a writer killed before the
// journal's header was written) belongs to no transaction; it is removed while an exclusive
// lock shows that no other program is writing, so nothing half-made stays beside the file.
void removeDeadJournal(sqlite3* db, const QString& path)
{
    const QString journal = path + QStringLiteral("-journal");
    if (!QFileInfo::exists(journal))
        return;
    if (journalModeOf(db) != QLatin1String("delete"))
        return;
    sqlite3_busy_timeout(db, 0);
    if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        QFile::remove(journal);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_busy_timeout(db, Database::busyTimeoutMs);
}

// At start the program's own files are checked on connections of SQLite's own, which need no
// application object and no Qt SQL driver. The theme row is read on the same connection when
// asked for.
// A file of an earlier version is reported as outdated (its tables may differ from today's)
// and left to prepare(), which brings it up to date; a file of a newer release is refused.
QString checkOwnFile(const QString& path, DatabaseSchema::File kind,
                     const QList<TableShape>& tables, ThemeRow* themeRow = nullptr,
                     bool* outdated = nullptr)
{
    if (!Database::hasSqliteHeader(path))
        return notADatabase();
    const SqliteFile file(path, SQLITE_OPEN_READWRITE, Database::busyTimeoutMs);
    if (!file.handle())
        return notADatabase();
    const int version = DatabaseSchema::versionOf(file.handle());
    if (const QString newer = DatabaseUpgrade::refuseNewer(version, kind); !newer.isEmpty())
        return newer;
    if (outdated && version < DatabaseSchema::currentVersion(kind)) {
        *outdated = true;
        return QString();
    }
    const QString fault = checkShape(file.handle(), tables);
    if (!fault.isEmpty())
        return fault;
    removeDeadJournal(file.handle(), path);
    if (themeRow) {
        SqliteStatement row(file.handle(), QStringLiteral("SELECT %1, %2 FROM %3")
                                               .arg(name(StoredNames::theme),
                                                    name(StoredNames::clinicName),
                                                    name(StoredNames::clinic))
                                               .toUtf8()
                                               .constData());
        if (row.next())
            *themeRow = {StoredTheme::fromText(row.text(0)), row.text(1)};
        else if (row.failed())
            return Database::describeFailure(row.resultCode());
    }
    return QString();
}

QString unusableFile(const QString& path, const QString& fault)
{
    return QStringLiteral(
        "اين پرونده پايگاه داده قابل استفاده نيست و دست نخورده باقي ماند:\n%1\n%2")
        .arg(path, fault);
}

QString prepareOne(const QString& path, DatabaseSchema::File kind,
                   const QList<TableShape>& tables, bool (*create)(const QString&, QString*))
{
    QString fault;
    if (!QFileInfo::exists(path)) {
        if (create(path, &fault))
            return QString();
        return QStringLiteral("پرونده پايگاه داده ساخته نشد:\n%1\n%2").arg(path, fault);
    }
    fault = DatabaseUpgrade::bringUpToDate(path, kind);
    if (fault.isEmpty())
        fault = checkOwnFile(path, kind, tables);
    return fault.isEmpty() ? QString() : unusableFile(path, fault);
}

// The three database files of the program folder, in the order they are made and checked.
struct OwnFile
{
    QString path;
    DatabaseSchema::File kind;
    QList<TableShape> tables;
    bool (*create)(const QString&, QString*);
};

QList<OwnFile> ownFiles(const AppContext& context)
{
    using DatabaseSchema::File;
    return {{context.mainDatabase(), File::Main, mainTables(), &createMainDatabase},
            {context.settingsDatabase(), File::Settings, settingsTables(), &createSettingsDatabase},
            {context.logoDatabase(), File::Logo, logoTables(), &createLogoDatabase}};
}

// A second copy of the program must not take the copies the first one is writing.
void removeOwnLeftovers(const AppContext& context)
{
    if (SingleInstance* lock = context.instanceLock(); !lock || lock->acquire())
        for (const QString& folder : {QFileInfo(context.mainDatabase()).absolutePath(),
                                      context.programFolder(), context.backupFolder(),
                                      context.automaticBackupFolder()})
            removeLeftovers(folder);
}

} // namespace

bool createMainDatabase(const QString& path, QString* error)
{
    QStringList statements = mainTableStatements();
    statements << QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES ('1', '', '')")
                      .arg(name(StoredNames::clinic), name(StoredNames::theme),
                           name(StoredNames::clinicName), name(StoredNames::clinicAddress));
    QList<QVariantList> bindings;
    for (int i = 0; i < statements.size(); ++i)
        bindings.append(QVariantList());
    const QStringList wordings = shippedQuestionWordings();
    for (int item = 1; item <= wordings.size(); ++item) {
        statements << QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                          .arg(name(StoredNames::wordings), name(StoredNames::wordingItem),
                               name(StoredNames::wordingText));
        bindings.append({QString::number(item), wordings.at(item - 1)});
    }
    statements += DatabaseSchema::creationTail(DatabaseSchema::File::Main);
    return createFile(path, statements, bindings, error);
}

bool createSettingsDatabase(const QString& path, QString* error)
{
    const QString table = name(StoredNames::switches);
    const QString logoSwitch = name(StoredNames::logoSwitch);
    return createFile(path,
                      QStringList{QStringLiteral("CREATE TABLE %1 (%2 INTEGER)")
                                      .arg(table, logoSwitch),
                                  QStringLiteral("INSERT INTO %1 (%2) VALUES (0)")
                                      .arg(table, logoSwitch)}
                          + DatabaseSchema::creationTail(DatabaseSchema::File::Settings),
                      {}, error);
}

bool createLogoDatabase(const QString& path, QString* error)
{
    return createFile(path, LogoTable::creation(), {}, error);
}

QList<TableShape> mainTables()
{
    return {
        {StoredNames::clinic,
         {StoredNames::theme, StoredNames::clinicName, StoredNames::clinicAddress}},
        {StoredNames::subjects, StoredNames::subjectFields + StoredNames::scoreFields(), true},
        {StoredNames::answers, QStringList{StoredNames::code} + StoredNames::answerFields(), true},
        {StoredNames::wordings, {StoredNames::wordingItem, StoredNames::wordingText}},
    };
}

QList<TableShape> settingsTables()
{
    // The chart switch is added beside the logo switch when first stored.
    return {{StoredNames::switches, {StoredNames::logoSwitch}, false, {StoredNames::chartSwitch}}};
}

QList<TableShape> logoTables()
{
    return {{LogoTable::name, {LogoTable::logoField}}};
}

QString checkShape(sqlite3* db, const QList<TableShape>& tables)
{
    QStringList found;
    {
        SqliteStatement query(db, "SELECT type, name FROM sqlite_master");
        while (query.next()) {
            const QString type = query.text(0);
            const QString name = query.text(1);
            // A trigger or view runs or shows more than the program's own statements ask for.
            if (type == QLatin1String("trigger"))
                return QStringLiteral("اين پرونده دستور خودکار (trigger) %1 دارد که پايگاه داده "
                                      "اين برنامه ندارد.").arg(quotedName(name));
            if (type == QLatin1String("view"))
                return QStringLiteral("اين پرونده نماي (view) %1 دارد که پايگاه داده اين برنامه "
                                      "ندارد.").arg(quotedName(name));
            if (type == QLatin1String("table")
                && !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                found << name;
        }
        if (query.failed())
            return Database::describeFailure(query.resultCode());
    }
    for (const TableShape& table : tables) {
        const auto at = std::find_if(found.cbegin(), found.cend(), [&table](const QString& name) {
            return name.compare(table.name, Qt::CaseInsensitive) == 0;
        });
        if (at == found.cend())
            return QStringLiteral("جدول %1 در اين پرونده نيست.").arg(quotedName(table.name));
        found.removeAt(int(at - found.cbegin()));

        QStringList columns;
        SqliteStatement query(db, "SELECT name FROM pragma_table_info(?)");
        query.bind(1, table.name);
        while (query.next())
            columns << query.text(0).toLower();
        if (query.failed())
            return Database::describeFailure(query.resultCode());
        for (const QString& column : table.columns)
            if (!columns.removeOne(column.toLower()))
                return QStringLiteral("ستون %1 در جدول %2 نيست.")
                    .arg(quotedName(column), quotedName(table.name));
        for (const QString& column : table.optional)
            columns.removeOne(column.toLower());
        if (!columns.isEmpty())
            return QStringLiteral("ستون %1 در جدول %2 از ستون هاي اين برنامه نيست.")
                .arg(quotedName(columns.first()), quotedName(table.name));
        if (table.uniqueCode && !hasUniqueCode(db, table.name))
            return QStringLiteral("کد آزمودني در جدول %1 يکتا نگه داشته نمي شود.")
                .arg(quotedName(table.name));
    }
    if (!found.isEmpty())
        return QStringLiteral("جدول %1 از جدول هاي اين برنامه نيست.").arg(quotedName(found.first()));
    return QString();
}

QString checkMainDatabase(const QString& path)
{
    return checkFile(path, mainTables());
}

int removeLeftovers(const QString& folder)
{
    // Besides the new files of PublishedFile: the copies of earlier versions and half-made
    // creations.
    static const QRegularExpression older(QStringLiteral(
        "^\\.DBKorvelind\\.mdb\\.[A-Za-z0-9]{6}$"
        "|^.+\\.creating(-[0-9a-f]{32})?(-journal)?$"));
    const QDir dir(folder);
    int removed = 0;
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        // Only a hidden name or a creation can be ours; the pattern, whose first use compiles
        // it, is asked about those alone (a start usually finds none).
        if (!entry.startsWith(QLatin1Char('.')) && !entry.contains(QLatin1String(".creating")))
            continue;
        if ((PublishedFile::isTemporaryName(entry) || older.match(entry).hasMatch())
            && QFile::remove(dir.filePath(entry)))
            ++removed;
    }
    return removed;
}

QString prepare(const AppContext& context)
{
    removeOwnLeftovers(context);
    // No file is upgraded while another one is of a newer release: all stay as they are.
    for (const OwnFile& file : ownFiles(context))
        if (const QString newer = DatabaseUpgrade::checkNotNewer(file.path, file.kind);
            !newer.isEmpty())
            return unusableFile(file.path, newer);
    for (const OwnFile& file : ownFiles(context))
        if (const QString fault = prepareOne(file.path, file.kind, file.tables, file.create);
            !fault.isEmpty())
            return fault;
    return QString();
}

FoundFiles inspect(const AppContext& context)
{
    removeOwnLeftovers(context);
    FoundFiles found;
    for (const OwnFile& file : ownFiles(context)) {
        if (!QFileInfo::exists(file.path))
            return {FoundFiles::State::Missing, {}, {}};
        ThemeRow* themeRow = file.path == context.mainDatabase() ? &found.themeRow : nullptr;
        bool outdated = false;
        const QString fault = checkOwnFile(file.path, file.kind, file.tables, themeRow, &outdated);
        if (!fault.isEmpty())
            return {FoundFiles::State::Unusable, unusableFile(file.path, fault), {}};
        // The others are still checked: one of a newer release stops the start as it is.
        if (outdated)
            found.state = FoundFiles::State::Missing;
    }
    return found;
}

} // namespace DatabaseFiles
