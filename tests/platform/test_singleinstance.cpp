// The lock that refuses a second running copy in the same folder: held while its holder lives,
// released by the system however the holder ends, never kept alive by a program the holder
// started, and carried by the folder itself, so no file in it can be deleted to drop it.
#include "SingleInstance.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void lockFollowsTheHoldingProcess()
    {
        QTemporaryDir dir;
        const QString path = dir.path();
        // Another process takes the same kind of lock on the folder and is then killed.
        QProcess holder;
        holder.start("flock", {"--close", path, "sleep", "30"});
        QVERIFY(holder.waitForStarted());
        QTRY_VERIFY(!SingleInstance(path).acquire());
        holder.kill();
        QVERIFY(holder.waitForFinished());
        // (flock's own child may hold the lock for the moment it takes to close it.)
        SingleInstance next(path);
        QTRY_VERIFY(next.acquire());
        QVERIFY(next.acquire()); // asking again while holding it keeps it
        QVERIFY(!SingleInstance(path).acquire());
    }

    // Taking the lock creates nothing in the folder (so there is no file whose deletion could
    // free it); a second lock on the folder is refused until the holder lets go.
    void folderItselfCarriesTheLock()
    {
        QTemporaryDir dir;
        SingleInstance holder(dir.path());
        QVERIFY(holder.acquire());
        QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System
                                          | QDir::NoDotAndDotDot));
        QVERIFY(!SingleInstance(dir.path()).acquire());
        holder.release();
        QVERIFY(SingleInstance(dir.path()).acquire());
    }

    // A program started by the holder (the updater, the logo tool) must not keep the lock
    // once the holder has gone.
    void startedProgramDoesNotInheritTheLock()
    {
        QTemporaryDir dir;
        const QString path = dir.path();
        QProcess child;
        {
            SingleInstance holder(path);
            QVERIFY(holder.acquire());
            child.start("sleep", {"30"});
            QVERIFY(child.waitForStarted());
        }
        SingleInstance next(path);
        QVERIFY(next.acquire());
        child.kill();
        child.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
