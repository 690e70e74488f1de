#pragma once

#include "AppContext.h"
#include "ScriptedDesktopServices.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

// A fresh program folder in a temporary directory: the three databases made by the same code
// as at first start, the eleven skin files, scripted desktop services and an AppContext.
class TestProgramFolder
{
public:
    TestProgramFolder();
    ~TestProgramFolder();

    bool isValid() const { return m_ok; }
    QString path() const { return m_dir.path(); }
    ScriptedDesktopServices& services() { return m_services; }
    AppContext& context() { return *m_context; }

    // Inserts a subject: an IDE row and an Answer row with the given code; extra IDE fields
    // and answers ("1".."31") may be given.
    void addSubject(const QString& code, const QVariantMap& ideFields = {},
                    const QVariantMap& answers = {});
    // Adds subjects with long texts (codes from firstCode up) until the main database is at
    // least this many bytes large.
    void growTo(qint64 bytes, int firstCode = 1);
    // Runs one statement with bound values on the main database.
    void exec(const QString& sql, const QVariantList& values = {});
    // The first column of a query's first row on the main database.
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    // Closes every shared connection to this folder's databases.
    void closeConnections();

private:
    QTemporaryDir m_dir;
    ScriptedDesktopServices m_services;
    std::unique_ptr<AppContext> m_context;
    bool m_ok = false;
};
