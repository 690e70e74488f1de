#include "SqliteStore.h"
// TEMPORARY: replaced by the real operations while the store is built.

Stored<QString> SqliteStore::proposeNextCode()
{
    Stored<QString> result; result.error = StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built")); return result;
}

Stored<bool> SqliteStore::hasSubjects()
{
    Stored<bool> result; result.error = StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built")); return result;
}

StoreError SqliteStore::registerSubject(const Subject& subject)
{
    return StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built"));
}

Stored<Subject> SqliteStore::subject(const QString& code)
{
    Stored<Subject> result; result.error = StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built")); return result;
}

StoreError SqliteStore::deleteSubject(const QString& code)
{
    return StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built"));
}

Stored<Answers> SqliteStore::answers(const QString& code)
{
    Stored<Answers> result; result.error = StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built")); return result;
}

StoreError SqliteStore::saveAnswer(const QString& code, int item, int value)
{
    return StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built"));
}

Stored<Scores> SqliteStore::scores(const QString& code)
{
    Stored<Scores> result; result.error = StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built")); return result;
}

StoreError SqliteStore::storeScores(const QString& code, const Scores& scores)
{
    return StoreError::of(StoreError::Kind::Other, 0, QStringLiteral("not built"));
}
