#include "DatabaseSchema.h"

#include "SqliteStatement.h"

#include <sqlite3.h>

namespace DatabaseSchema {

namespace {

QList<Step> allSteps()
{
    QList<Step> steps = {
        // 2.3: the files record their version; their tables are those of 2.2.
        {File::Main, 1, {}},
        {File::Settings, 1, {}},
        {File::Logo, 1, {}},
    };
#ifdef KORVELIND_TRIAL_UPGRADE
    // A trial of the upgrade path (the package test's next release): one more version of
    // every file, changing no table.
    for (const File file : {File::Main, File::Settings, File::Logo})
        steps.append({file, currentVersion(file, steps) + 1, {}});
#endif
    return steps;
}

} // namespace

const QList<Step>& upgradeSteps()
{
    static const QList<Step> steps = allSteps();
    return steps;
}

int currentVersion(File file, const QList<Step>& steps)
{
    int version = 0;
    for (const Step& step : steps)
        if (step.file == file)
            version = step.version;
    return version;
}

QList<Step> stepsAfter(File file, int from, const QList<Step>& steps)
{
    QList<Step> due;
    for (const Step& step : steps)
        if (step.file == file && step.version > from)
            due.append(step);
    return due;
}

QString recordVersion(int version)
{
    return QStringLiteral("PRAGMA user_version = %1").arg(version);
}

QStringList creationTail(File file)
{
    QStringList statements;
    for (const Step& step : stepsAfter(file, 0))
        statements += step.statements;
    statements << recordVersion(currentVersion(file));
    return statements;
}

int versionOf(sqlite3* db)
{
    SqliteStatement query(db, "PRAGMA user_version");
    return query.next() ? query.text(0).toInt() : -1;
}

} // namespace DatabaseSchema
