#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

// A main database file for arranging tests: rows written straight into the file. Links no
// widgets, so the core's tests use it too.
class TestMainDatabase
{
public:
    // A fresh main database in a folder of its own, made by the same code as at first start.
    TestMainDatabase();
    // An existing main database file (the one of a program folder).
    explicit TestMainDatabase(const QString& path);
    ~TestMainDatabase();

    bool isValid() const { return m_ok; }
    QString path() const { return m_path; }

    // Inserts a subject: an IDE row and an Answer row with the given code; extra IDE fields
    // and answers ("1".."31") may be given.
    void addSubject(const QString& code, const QVariantMap& ideFields = {},
                    const QVariantMap& answers = {});
    // Runs one statement with bound values.
    void exec(const QString& sql, const QVariantList& values = {});
    // The first column of a query's first row.
    QVariant scalar(const QString& sql, const QVariantList& values = {});

private:
    // One row of the table with the code and the given fields.
    void insertRow(const QString& table, const QString& code, const QVariantMap& fields);

    std::unique_ptr<QTemporaryDir> m_ownFolder;
    QString m_path;
    bool m_ok = true;
};
