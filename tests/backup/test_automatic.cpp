// The automatic backups: which are kept, how they are named, and that a backup on leaving is
// whole, checked and pruned, and that its failure is shown once without keeping the program.

#include "AutomaticBackup.h"
#include "Backup.h"
#include "BackupTexts.h"
#include "FileBytes.h"
#include "Frmbackup.h"
#include "PersianDate.h"
#include "TestProgramFolder.h"
#include "UnwritableFile.h"

#include <QDir>
#include <QTest>

using Kind = ScriptedDesktopServices::Kind;

namespace {

QDateTime at(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// One backup a day at 10:00 from the first day to the last.
QStringList everyDay(const QDate& first, const QDate& last)
{
    QStringList moments;
    for (QDate day = first; day <= last; day = day.addDays(1))
        moments << day.toString(Qt::ISODate) + QStringLiteral(" 10:00");
    return moments;
}

} // namespace

class TestAutomaticBackup : public QObject
{
    Q_OBJECT

private slots:
    void kept_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<int>("daily");
        QTest::addColumn<int>("weekly");
        QTest::addColumn<QStringList>("kept");
        const int daily = AutomaticBackup::dailyKept;
        const int weekly = AutomaticBackup::weeklyKept;
        QTest::newRow("none") << QStringList{} << daily << weekly << QStringList{};
        QTest::newRow("several a day: the newest of the day")
            << QStringList{"2024-03-31 12:00", "2024-03-31 18:00", "2024-03-31 09:00"}
            << daily << weekly << QStringList{"2024-03-31 18:00"};
        // 31 March 2024 is a Sunday: weeks end on the Fridays before it.
        QTest::newRow("a quarter of daily backups")
            << everyDay(QDate(2024, 1, 1), QDate(2024, 3, 31)) << daily << weekly
            << everyDay(QDate(2024, 3, 22), QDate(2024, 3, 31))
                   + QStringList{"2024-03-15 10:00", "2024-03-08 10:00", "2024-03-01 10:00",
                                 "2024-02-23 10:00", "2024-02-16 10:00"};
        // Days that have a backup count, not days of the calendar.
        QTest::newRow("one a week: the newest ten")
            << QStringList{"2024-01-01 10:00", "2024-01-08 10:00", "2024-01-15 10:00",
                           "2024-01-22 10:00", "2024-01-29 10:00", "2024-02-05 10:00",
                           "2024-02-12 10:00", "2024-02-19 10:00", "2024-02-26 10:00",
                           "2024-03-04 10:00", "2024-03-11 10:00", "2024-03-18 10:00"}
            << daily << weekly
            << QStringList{"2024-01-15 10:00", "2024-01-22 10:00", "2024-01-29 10:00",
                           "2024-02-05 10:00", "2024-02-12 10:00", "2024-02-19 10:00",
                           "2024-02-26 10:00", "2024-03-04 10:00", "2024-03-11 10:00",
                           "2024-03-18 10:00"};
        // Weeks alone: Friday 1 March and Saturday 2 March fall in two weeks, Saturday 2 and
        // Friday 8 March in one.
        QTest::newRow("a week starts on Saturday")
            << QStringList{"2024-03-01 10:00", "2024-03-02 10:00", "2024-03-08 10:00"} << 0
            << weekly << QStringList{"2024-03-01 10:00", "2024-03-08 10:00"};
    }
    void kept()
    {
        QFETCH(QStringList, taken);
        QFETCH(int, daily);
        QFETCH(int, weekly);
        QFETCH(QStringList, kept);
        QList<QDateTime> moments;
        for (const QString& text : taken)
            moments << at(text);
        QStringList result;
        for (int index : AutomaticBackup::kept(moments, daily, weekly))
            result << taken.at(index);
        result.sort();
        kept.sort();
        QCOMPARE(result, kept);
    }

    // The name is that of a backup made by hand; read back, it gives the moment again. Names
    // of anything else are not ours.
    void names()
    {
        const QDateTime moment = at("2023-07-31 14:35");
        QCOMPARE(AutomaticBackup::nameFor(moment), QStringLiteral("در تاريخ1402.5.9 ساعت)14.35).mdbB"));
        for (const QString& text : {"2023-07-31 14:35", "2024-03-20 09:05", "2025-03-20 23:59",
                                    "2024-12-21 00:00"})
            QCOMPARE(AutomaticBackup::takenAt(AutomaticBackup::nameFor(at(text))), at(text));
        for (const QString& other :
             {QStringLiteral("notes.mdbB"), QStringLiteral("در تاريخ1402.5.9 ساعت)14.35).mdbB.bak"),
              QStringLiteral("x در تاريخ1402.5.9 ساعت)14.35).mdbB"),
              QStringLiteral("در تاريخ1402.7.31 ساعت)14.35).mdbB"), // Mehr has 30 days
              QStringLiteral("در تاريخ1402.5.9 ساعت)25.35).mdbB")})
            QVERIFY2(!AutomaticBackup::takenAt(other).isValid(), qPrintable(other));
    }

    // Each backup is the database, whole and checked; a month of exits leaves the days and
    // weeks the rule keeps, and never a file that is not ours.
    void writesAndPrunes()
    {
        TestProgramFolder folder;
        folder.addSubject("1");
        const QString database = folder.context().mainDatabase();
        const QString backups = folder.context().automaticBackupFolder();
        QVERIFY(!QDir(backups).exists());
        QDir().mkpath(backups);
        writeFile(QDir(backups).filePath("notes.mdbB"), "a file of the user's");
        const QDateTime first = at("2024-03-01 18:00");
        for (int day = 0; day < 31; ++day)
            QCOMPARE(AutomaticBackup::write(database, backups, first.addDays(day)), QString());

        QStringList expected{"notes.mdbB"};
        QList<QDateTime> moments;
        for (int day = 0; day < 31; ++day)
            moments << first.addDays(day);
        for (int index : AutomaticBackup::kept(moments))
            expected << AutomaticBackup::nameFor(moments.at(index));
        expected.sort();
        QStringList found = QDir(backups).entryList(QDir::Files | QDir::Hidden);
        found.sort();
        QCOMPARE(found, expected);
        folder.closeConnections();
        const QString newest = QDir(backups).filePath(AutomaticBackup::nameFor(moments.last()));
        QCOMPARE(readFile(newest), readFile(database));
        QCOMPARE(Backup::checkCopy(newest), QString());
        QVERIFY(AutomaticBackup::takenOn(backups, moments.last().date()));
        QVERIFY(!AutomaticBackup::takenOn(backups, moments.last().date().addDays(1)));
    }

    // While the program runs: one backup a day, none while the backup window copies itself.
    void dailyBackupOnceADay()
    {
        TestProgramFolder folder;
        const QDir backups(folder.context().automaticBackupFolder());
        AutomaticBackups automatic(folder.context());
        {
            Frmbackup backupWindow(folder.context());
            automatic.daily();
            QVERIFY(backups.entryList(QDir::Files).isEmpty());
        }
        automatic.daily();
        QCOMPARE(backups.entryList(QDir::Files).size(), 1);
        automatic.daily();
        QCOMPARE(backups.entryList(QDir::Files).size(), 1);
        QVERIFY(AutomaticBackup::takenOn(backups.path(), QDate::currentDate()));
        QVERIFY(folder.services().messageTexts().isEmpty());
    }

    // A backup that cannot be written is said once, in Persian, and leaving goes on.
    void failureIsShownOnce()
    {
        TestProgramFolder folder;
        const QString backups = folder.context().automaticBackupFolder();
        QDir().mkpath(backups);
        UnwritableFile refusing(backups);
        if (!refusing.isRefusing())
            QSKIP("this file system cannot make a folder refuse writes");
        AutomaticBackups automatic(folder.context());
        automatic.daily();
        automatic.atExit();
        const QStringList messages = folder.services().messageTexts();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(BackupTexts::automaticBackupFailed().arg(
                     QDir::toNativeSeparators(backups))),
                 qPrintable(messages.first()));
        QVERIFY(messages.first().endsWith(BackupTexts::noPermission()));
        QVERIFY(!folder.services().ended());
        refusing.release();
        automatic.atExit(); // once the folder takes it, the backup is there
        QVERIFY(AutomaticBackup::takenOn(backups, QDate::currentDate()));
    }
};

QTEST_MAIN(TestAutomaticBackup)
#include "test_automatic.moc"
