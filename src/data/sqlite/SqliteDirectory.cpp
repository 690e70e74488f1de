#include "SqliteStore.h"
// TEMPORARY: replaced by the real operations while the store is built.

StoreError SqliteStore::directoryPage(const SubjectFilter& filter, qint64 after, int limit, const std::function<void(const DirectoryRow&)>& row, qint64* last)
{
    return StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built"));
}

StoreError SqliteStore::exportRows(const SubjectFilter& filter, const std::function<bool(const ExportRow&)>& row)
{
    return StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built"));
}
