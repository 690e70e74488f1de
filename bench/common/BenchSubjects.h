/*
 * Builds the data the benchmarks run on. fill prepares a program folder's databases, then inserts
 * `count` subjects through two prepared statements reused for every row, with names picked in turn
 * from the two lists and scores and answers derived from the row number, and commits once at the
 * end. Folder gives each benchmark its own temporary program folder with scripted desktop services
 * and the AppContext built on them. haveSqlite3 is checked before any comparison with the
 * command-line tool.
 */
#pragma once

// Shared by the benchmarks: a program folder's main database filled with many subjects.
#include "AppContext.h"
#include "Database.h"
#include "DatabaseFiles.h"
#include "ScriptedDesktopServices.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

namespace BenchSubjects {

// Indexed modulo their size, so any count of rows cycles through the names; the directory
// benchmark filters on entries 2 and 3.
inline const QStringList firstNames = {"علی", "مریم", "زهرا", "رضا", "سارا", "حسین", "نگار",
                                       "امیر", "فاطمه", "محمد", "لیلا", "کاوه", "نرگس", "بهرام",
                                       "شیرین"};
inline const QStringList lastNames = {"رضایی", "احمدی", "کریمی", "محمدی", "حسینی", "موسوی",
                                      "جعفری", "صادقی", "رحیمی", "کاظمی", "نوری", "اکبری",
                                      "قاسمی"};

// Prepares the program folder's databases and stores `count` scored subjects, each with
// its IDE row and its 31 answers, in one transaction.
inline bool fill(const AppContext& context, int count)
{
    // A non-empty string from prepare means it failed, and nothing is inserted.
    if (!DatabaseFiles::prepare(context).isEmpty())
        return false;
    QSqlDatabase db = Database::connection(context.mainDatabase());
    // One transaction for all rows gives one commit instead of one per row.
    db.transaction();
    QSqlQuery ide(db);
    ide.prepare("INSERT INTO IDE (Code, FName, LName, Sen, Jens, Taahol, Tahsil, Date, Time, "
                "\"Group\", eshgh, tajrobeh, eedealnegari, motazad, asanbini, khoshbavari) "
                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // Code plus the 31 item columns, quoted because their names are numbers; the placeholders are
    // made to match, 32 in all.
    QStringList answerFields{"Code"};
    for (int item = 1; item <= 31; ++item)
        answerFields << Database::quoted(QString::number(item));
    QSqlQuery answer(db);
    answer.prepare(QStringLiteral("INSERT INTO Answer (%1) VALUES (%2)")
                       .arg(answerFields.join(','),
                            QStringList(answerFields.size(), "?").join(',')));
    for (int i = 1; i <= count; ++i) {
        const QString code = QString::number(i);
        // Values bind by position and must follow the 16 columns above; for i = 10: FName
        // firstNames[10], LName lastNames[(10 / 7) % 13] = lastNames[1], Sen "28", Group 'A' + 3 =
        // "D".
        ide.addBindValue(code);
        ide.addBindValue(firstNames[i % firstNames.size()]);
        ide.addBindValue(lastNames[(i / 7) % lastNames.size()]);
        ide.addBindValue(QString::number(18 + i % 50));
        ide.addBindValue(i % 2 ? "مرد" : "زن");
        ide.addBindValue(i % 3 ? "مجرد" : "متأهل");
        ide.addBindValue("کارشناسی");
        ide.addBindValue("1402/05/17");
        ide.addBindValue("10:15:00");
        ide.addBindValue(QString(QChar('A' + i % 7)));
        // Each score has its own range; eshgh runs from 9 to 63, and for i = 10 it is 19.
        ide.addBindValue(QString::number(9 + i % 55));
        ide.addBindValue(QString::number(6 + i % 37));
        ide.addBindValue(QString::number(6 + i % 31));
        ide.addBindValue(QString::number(4 + i % 25));
        ide.addBindValue(QString::number(3 + i % 19));
        ide.addBindValue(QString::number(3 + i % 17));
        answer.addBindValue(code);
        for (int item = 1; item <= 31; ++item)
            answer.addBindValue(QString::number(1 + (i + item) % 7));
        if (!ide.exec() || !answer.exec()) {
            std::fprintf(stderr, "insert failed: %s\n", qPrintable(ide.lastError().text()));
            return false;
        }
    }
    // The result is the commit's, so false also means the rows did not reach the file.
    return db.commit();
}

// A program folder of its own in a temporary directory, with scripted desktop services.
struct Folder
{
    // Members are built in declaration order, so dir and services exist before context is given
    // them.
    QTemporaryDir dir;
    ScriptedDesktopServices services;
    AppContext context{services, dir.path()};
};

// The benchmarks that compare with the sqlite3 tool need it on the PATH.
inline bool haveSqlite3()
{
    if (!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        return true;
    std::fprintf(stderr, "sqlite3 is not on the PATH\n");
    return false;
}

} // namespace BenchSubjects
