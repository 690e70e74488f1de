#pragma once

#include <QDateTime>
#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QString>

class AppContext;
class QTimer;

// Backups the program makes by itself into its own folder: one on every exit and one a day
// while it runs, each checked like a backup made by hand. Only the newest are kept.
namespace AutomaticBackup {

constexpr int dailyKept = 10;
constexpr int weeklyKept = 8;

// Which backups to keep, given when each was taken: the newest of each of the latest `daily`
// days that have a backup, and the newest of each of the latest `weekly` weeks (Saturday to
// Friday) that have one. Returns the indexes into `taken` of those kept, in ascending order.
QList<int> kept(const QList<QDateTime>& taken, int daily = dailyKept, int weekly = weeklyKept);

// The file name of a backup taken at a moment: the Persian date and the time, as a backup
// made by hand is named.
QString nameFor(const QDateTime& moment);
// The moment a file name made by nameFor names (to the minute); invalid for any other name,
// which is never ours to remove.
QDateTime takenAt(const QString& fileName);

// Backs the database up into folder (made when missing) under the name for now, checked like
// any backup, then removes the backups there that kept() no longer keeps. Empty text on
// success, else a Persian message.
QString write(const QString& database, const QString& folder, const QDateTime& now,
              QEventLoop::ProcessEventsFlags passEvents = QEventLoop::AllEvents);
// True when folder holds a backup taken on the day of now.
bool takenOn(const QString& folder, const QDate& day);

} // namespace AutomaticBackup

// The running program's automatic backups: one a day while it runs (when none was taken
// that day), and one when it ends. A failure is shown once and never keeps the program
// from ending.
class AutomaticBackups : public QObject
{
    Q_OBJECT
public:
    explicit AutomaticBackups(AppContext& context, QObject* parent = nullptr);

    // Starts the daily backups.
    void start();
    // The backup on leaving, once the last window is gone.
    void atExit();
    // The daily backup, when today has none yet and nothing is half-way through a write.
    void daily();

private:
    void report(const QString& fault);

    AppContext& m_context;
    QTimer* m_timer;
    bool m_failureShown = false;
};
