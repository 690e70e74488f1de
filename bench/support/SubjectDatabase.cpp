/*
 * Fills a program folder's databases with made-up, scored subjects for the benchmarks. After
 * DatabaseFiles::prepare succeeds, one transaction on the main database receives an IDE row and an
 * Answer row per subject, both from prepared statements. Every value is derived from the subject
 * number, so each fill with the same count stores the same rows.
 */
#include "SubjectDatabase.h"

#include "AppContext.h"
#include "Database.h"
#include "DatabaseFiles.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace SubjectDatabase {

const QStringList firstNames = {"علی", "مریم", "زهرا", "رضا", "سارا", "حسین", "نگار", "امیر",
                                "فاطمه", "محمد", "لیلا", "کاوه", "نرگس", "بهرام", "شیرین"};
const QStringList lastNames = {"رضایی", "احمدی", "کریمی", "محمدی", "حسینی", "موسوی", "جعفری",
                               "صادقی", "رحیمی", "کاظمی", "نوری", "اکبری", "قاسمی"};

bool fill(const AppContext& context, int count)
{
    // Any text from prepare means the databases are not usable, so nothing is inserted.
    if (!DatabaseFiles::prepare(context).isEmpty())
        return false;
    QSqlDatabase db = Database::connection(context.mainDatabase());
    // All rows go into one transaction; the commit's result is what the caller gets.
    db.transaction();
    QSqlQuery ide(db);
    ide.prepare("INSERT INTO IDE (Code, FName, LName, Sen, Jens, Taahol, Tahsil, Date, Time, "
                "\"Group\", eshgh, tajrobeh, eedealnegari, motazad, asanbini, khoshbavari) "
                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // Answer's columns are Code and the items 1 to 31, quoted because they are numbers, and the
    // placeholder list has the same 32 entries.
    QStringList answerFields{"Code"};
    for (int item = 1; item <= 31; ++item)
        answerFields << Database::quoted(QString::number(item));
    QSqlQuery answer(db);
    answer.prepare(QStringLiteral("INSERT INTO Answer (%1) VALUES (%2)")
                       .arg(answerFields.join(','),
                            QStringList(answerFields.size(), "?").join(',')));
    for (int i = 1; i <= count; ++i) {
        const QString code = QString::number(i);
        ide.addBindValue(code);
        ide.addBindValue(firstNames[i % firstNames.size()]);
        // The last name changes every 7 subjects: subject 10 gets first name 10 % 15 = 10 and last
        // name (10 / 7) % 13 = 1.
        ide.addBindValue(lastNames[(i / 7) % lastNames.size()]);
        ide.addBindValue(QString::number(18 + i % 50));
        ide.addBindValue(i % 2 ? "مرد" : "زن");
        ide.addBindValue(i % 3 ? "مجرد" : "متأهل");
        ide.addBindValue("کارشناسی");
        ide.addBindValue("1402/05/17");
        ide.addBindValue("10:15:00");
        // Groups A to G in turn; subject 10 is in group 'A' + 3, D.
        ide.addBindValue(QString(QChar('A' + i % 7)));
        // Six scores of 6 + i % scale; for subject 10 all six are 16.
        for (int scale : {55, 37, 37, 25, 19, 19})
            ide.addBindValue(QString::number(6 + i % scale));
        answer.addBindValue(code);
        // Each answer is 1 to 7: subject 10, item 1 gives 1 + 11 % 7 = 5.
        for (int item = 1; item <= 31; ++item)
            answer.addBindValue(QString::number(1 + (i + item) % 7));
        if (!ide.exec() || !answer.exec()) {
            std::fprintf(stderr, "insert failed: %s\n", qPrintable(ide.lastError().text()));
            return false;
        }
    }
    return db.commit();
}

} // namespace SubjectDatabase
