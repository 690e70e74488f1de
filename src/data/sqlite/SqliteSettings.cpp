#include "SqliteStore.h"
// TEMPORARY: replaced by the real operations while the store is built.

Stored<ClinicSettings> SqliteStore::clinicSettings()
{
    Stored<ClinicSettings> result; result.error = StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built")); return result;
}

StoreError SqliteStore::saveTheme(int theme)
{
    return StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built"));
}

StoreError SqliteStore::saveClinicDetails(const QString& name, const QString& address)
{
    return StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built"));
}

StoreError SqliteStore::saveLogoSwitch(bool show)
{
    return StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built"));
}

StoreError SqliteStore::saveChartSwitch(bool show)
{
    return StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built"));
}

Stored<QStringList> SqliteStore::questionWordings()
{
    Stored<QStringList> result; result.error = StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built")); return result;
}

StoreError SqliteStore::saveQuestionWording(int item, const QString& wording)
{
    return StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built"));
}

Stored<QByteArray> SqliteStore::logo()
{
    Stored<QByteArray> result; result.error = StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built")); return result;
}

StoreError SqliteStore::storeLogo(const QByteArray& bytes)
{
    return StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built"));
}
