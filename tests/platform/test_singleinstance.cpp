// The lock that refuses a second running copy: held while its holder lives, released by the
// system however the holder ends, never kept alive by a program the holder started, and not
// fooled by a process number written in the file.
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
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
        const QString path = dir.filePath("Korvelind.lock");
        // Another process takes the same kind of lock on the file and is then killed.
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

    // A stale number in the file (here: of a live process) means nothing: only the lock counts.
    void numberInTheFileIsNotTheLock()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Korvelind.lock");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(QCoreApplication::applicationPid()) + "\nKorvelind\n");
        file.close();
        SingleInstance lock(path);
        QVERIFY(lock.acquire());
    }

    // A program started by the holder (the updater, the logo tool) must not keep the lock
    // once the holder has gone.
    void startedProgramDoesNotInheritTheLock()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Korvelind.lock");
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
