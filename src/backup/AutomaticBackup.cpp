/*
 * Makes the program's own backups and prunes them. A backup's file name carries its Persian date
 * and time; takenAt reads that moment back, and kept picks which moments survive, so each
 * successful write removes the backups the rule drops. AutomaticBackups calls daily from a
 * ten-minute timer once start is called, and atExit writes one more backup after the event loop
 * ends. report shows only the first failure.
 */
#include "AutomaticBackup.h"

#include "AppContext.h"
#include "Backup.h"
#include "BackupTexts.h"
#include "Database.h"
#include "DesktopServices.h"
#include "Frmbackup.h"
#include "PersianDate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>

namespace AutomaticBackup {

namespace {

// How often the running program looks whether today's backup is due.
constexpr int dailyCheckMs = 10 * 60 * 1000;

// Weeks run from Saturday to Friday; the Julian day of a Saturday leaves 5 when divided by 7.
qint64 weekOf(const QDate& day)
{
    // Example: a Saturday with Julian day 7k+5 gives k+1, and the Friday six days later (7k+11)
    // also gives k+1, while the Friday before it (7k+4) gives k.
    return (day.toJulianDay() + 2) / 7;
}

// The Gregorian day a Persian date in form 4 ("1402.5.9") names; invalid when none does.
QDate dayOfPersianText(int year, int month, int day)
{
    // Days are counted from 1953-03-21, taken as the first day of year 1332, so earlier years are
    // refused.
    if (year < 1332 || month < 1 || month > 12 || day < 1 || day > 31)
        return QDate();
    // The first six months have 31 days and the rest 30; for example, month 5 day 9 gives 4*31 + 8
    // = 132 days into the year.
    qint64 days = month <= 6 ? (month - 1) * 31 : 186 + (month - 7) * 30;
    days += day - 1;
    for (int y = 1332; y < year; ++y)
        days += PersianLeapYear(y) ? 366 : 365;
    // The date is formatted back and compared, so 1402.7.31 spills into month 8 and is refused.
    const QDate date = QDate(1953, 3, 21).addDays(days);
    // A day past its month's end (31 Mehr) names no day.
    return PersianDate(date, 4) == QStringLiteral("%1.%2.%3").arg(year).arg(month).arg(day)
        ? date
        : QDate();
}

QList<QString> backupsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.mdbB")}, QDir::Files, QDir::Name);
}

// Removes the backups in folder that the rule no longer keeps.
void prune(const QString& folder)
{
    QList<QString> names;
    QList<QDateTime> taken;
    // Names takenAt cannot read are never collected, so prune never removes them.
    for (const QString& name : backupsIn(folder)) {
        const QDateTime moment = takenAt(name);
        if (moment.isValid()) {
            names.append(name);
            taken.append(moment);
        }
    }
    // Indexes in keep refer to names, which lines up with taken.
    const QList<int> keep = kept(taken);
    for (int i = 0; i < names.size(); ++i)
        if (!keep.contains(i))
            QFile::remove(QDir(folder).filePath(names.at(i)));
}

} // namespace

QList<int> kept(const QList<QDateTime>& taken, int daily, int weekly)
{
    QList<int> newestFirst;
    for (int i = 0; i < taken.size(); ++i)
        newestFirst.append(i);
    // A stable sort puts the newest first; equal moments keep their folder order.
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [&taken](int a, int b) { return taken.at(a) > taken.at(b); });
    QList<int> result;
    QDate lastDay;
    qint64 lastWeek = -1;
    int days = 0;
    int weeks = 0;
    for (int i : std::as_const(newestFirst)) {
        const QDate day = taken.at(i).date();
        bool keep = false;
        // Equal days are adjacent after the sort, so the newest of each day counts. With daily 2
        // and weekly 1, the moments Mon 18:00, Mon 09:00, Sun 20:00 and Sat 10:00 keep Mon 18:00
        // and Sun 20:00, since Saturday to Monday is one week.
        if (days < daily && day != lastDay) {
            lastDay = day;
            ++days;
            keep = true;
        }
        // lastWeek starts at -1, which no Julian-based week number equals, so the newest backup
        // always counts for its week.
        if (weeks < weekly && weekOf(day) != lastWeek) {
            lastWeek = weekOf(day);
            ++weeks;
            keep = true;
        }
        if (keep)
            result.append(i);
    }
    // The loop appends in newest-first order, so the result is sorted back into index order.
    std::sort(result.begin(), result.end());
    return result;
}

QString nameFor(const QDateTime& moment)
{
    return Backup::defaultBackupName(PersianDate(moment.date(), 4),
                                     Backup::clockText(moment.time()));
}

QDateTime takenAt(const QString& fileName)
{
    static const QRegularExpression pattern(
        QRegularExpression::escape(BackupTexts::namePrefix())
        + QStringLiteral("(\\d{4})\\.(\\d{1,2})\\.(\\d{1,2})")
        + QRegularExpression::escape(BackupTexts::nameTimeLead())
        + QStringLiteral("(\\d{1,2})\\.(\\d{2})")
        + QRegularExpression::escape(BackupTexts::nameClose() + QStringLiteral(".mdbB")));
    const QRegularExpressionMatch match = pattern.match(fileName, 0,
                                                        QRegularExpression::NormalMatch);
    // The match must cover the whole name; a safety copy's name has a lead before the prefix and
    // is rejected.
    if (!match.hasMatch() || match.capturedStart() != 0 || match.capturedLength() != fileName.size())
        return QDateTime();
    const QDate day = dayOfPersianText(match.captured(1).toInt(), match.captured(2).toInt(),
                                       match.captured(3).toInt());
    // An hour above 23 gives an invalid QTime, and the name is then refused.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt());
    if (!day.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(day, time);
}

QString write(const QString& database, const QString& folder, const QDateTime& now,
              QEventLoop::ProcessEventsFlags passEvents)
{
    if (!QDir().mkpath(folder))
        return BackupTexts::noPermission();
    Backup::CopyOptions options;
    options.passEvents = passEvents;
    const QString fault =
        Backup::makeBackup(database, QDir(folder).filePath(nameFor(now)), options);
    // Pruning happens only after a backup succeeds, so a failed write never costs an older backup.
    if (fault.isEmpty())
        prune(folder);
    return fault;
}

bool takenOn(const QString& folder, const QDate& day)
{
    const QList<QString> names = backupsIn(folder);
    // Unreadable names give an invalid date, which never equals a valid day.
    return std::any_of(names.begin(), names.end(),
                       [&day](const QString& name) { return takenAt(name).date() == day; });
}

} // namespace AutomaticBackup

AutomaticBackups::AutomaticBackups(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(AutomaticBackup::dailyCheckMs);
    connect(m_timer, &QTimer::timeout, this, &AutomaticBackups::daily);
}

void AutomaticBackups::start()
{
    m_timer->start();
}

void AutomaticBackups::atExit()
{
    // The timer is stopped first, so no daily backup can start around the exit backup.
    m_timer->stop();
    report(AutomaticBackup::write(m_context.mainDatabase(), m_context.automaticBackupFolder(),
                                  QDateTime::currentDateTime()));
}

void AutomaticBackups::daily()
{
    const QDateTime now = QDateTime::currentDateTime();
    // A backup from either an exit or a daily run counts for the day.
    if (AutomaticBackup::takenOn(m_context.automaticBackupFolder(), now.date()))
        return;
    // Not while a question waits or a write is half-way: the next look comes soon enough.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    // Nor while the backup window is open: it copies the database itself, and the program
    // ends after it with a backup of its own.
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::any_of(windows.begin(), windows.end(),
                    [](QWidget* window) { return qobject_cast<Frmbackup*>(window); }))
        return;
    sqlite3* handle = Database::nativeHandle(Database::connection(m_context.mainDatabase()));
    // A connection outside autocommit has an open transaction; a copy now would wait or take
    // half-done work.
    if (handle && !sqlite3_get_autocommit(handle))
        return;
    // Clicks and keys wait until the copy is done, so that none of them writes during it.
    report(AutomaticBackup::write(m_context.mainDatabase(), m_context.automaticBackupFolder(), now,
                                  QEventLoop::ExcludeUserInputEvents));
}

void AutomaticBackups::report(const QString& fault)
{
    // After one failure has been shown, every later fault goes unshown for the rest of this
    // object's life.
    if (fault.isEmpty() || m_failureShown)
        return;
    m_failureShown = true;
    m_context.services().messageBox(
        nullptr,
        BackupTexts::automaticBackupFailed().arg(
            QDir::toNativeSeparators(m_context.automaticBackupFolder()))
            + QLatin1Char('\n') + fault,
        AppContext::programTitle(), DesktopServices::Icon::Warning, DesktopServices::Buttons::Ok);
}
