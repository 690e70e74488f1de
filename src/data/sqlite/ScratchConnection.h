#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

// A private connection to one database file for creating or checking it, apart from the
// shared connection the record views use; closed when it goes out of scope.
class ScratchConnection
{
public:
    ScratchConnection(const QString& path, bool readOnly);
    ~ScratchConnection();
    ScratchConnection(const ScratchConnection&) = delete;
    ScratchConnection& operator=(const ScratchConnection&) = delete;

    bool isOpen() const { return m_open; }
    QString lastError() const { return m_error; }
    QSqlDatabase db() const;

    // Runs statements in order inside one transaction, each with its bound values. Empty text
    // when all ran, else why not; the first failure rolls back all of them.
    QString run(const QStringList& statements, const QList<QVariantList>& bindings = {});

private:
    QString m_name;
    bool m_open = false;
    QString m_error;
};

// Builds a database file from statements under a temporary name beside path and moves it into
// place only when complete, so a failed creation leaves nothing half-made behind. When another
// program created path meanwhile, that file is kept. Empty text on success, else why not.
QString createDatabaseFile(const QString& path, const QStringList& statements,
                           const QList<QVariantList>& bindings = {});
