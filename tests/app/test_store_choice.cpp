// The start's choice of store: the files of the program folder unless the seat names a shared
// database (KORVELIND_DATABASE first, then the seat's stored connection), and the lock that
// keeps one Korvelind per folder on the files and one per seat on a shared database.
#include "PostgresStore.h"
#include "ProgramFolder.h"
#include "SeatSettings.h"
#include "SingleInstance.h"
#include "StoreChoice.h"
#include "TestProgramFolder.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class StoreChoiceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The user's folders of this test alone.
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
    }
    void cleanup() { qunsetenv("KORVELIND_DATABASE"); }

    void theSeatsConnectionChoosesTheStore_data()
    {
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("server"); // empty: the files
        QTest::newRow("nothing set: the files") << "" << "" << "";
        QTest::newRow("stored on the page")
            << "" << "postgresql://reception@stored-server/korvelind" << "stored-server";
        QTest::newRow("the environment")
            << "postgresql://reception@env-server/korvelind" << "" << "env-server";
        QTest::newRow("the environment wins over the page")
            << "host=env-server dbname=korvelind"
            << "postgresql://reception@stored-server/korvelind" << "env-server";
    }
    void theSeatsConnectionChoosesTheStore()
    {
        QFETCH(QString, environment);
        QFETCH(QString, stored);
        QFETCH(QString, server);
        if (!environment.isEmpty())
            qputenv("KORVELIND_DATABASE", environment.toUtf8());
        SeatSettings seat(m_home.filePath("seat-%1.conf").arg(QTest::currentDataTag()));
        seat.setStoredConnection(stored);
        TestProgramFolder folder;
        QVERIFY(folder.isValid());

        const QString connection = seat.connection();
        StoreChoice::apply(folder.context(), seat, connection);
        auto* shared = dynamic_cast<PostgresStore*>(&folder.context().store());
        QCOMPARE(shared != nullptr, !server.isEmpty());
        if (shared)
            QVERIFY2(shared->location().contains(server), qPrintable(shared->location()));

        // Nothing is reached by the choice itself: no connection is made before the window.
        const QString lock = StoreChoice::lockFolder(connection, folder.path());
        QCOMPARE(lock, server.isEmpty() ? folder.path() : ProgramFolder::userDataFolder());
        QVERIFY(QFileInfo(lock).isDir());
    }

    void oneKorvelindPerSeatOnASharedDatabase()
    {
        // Two copies of the program in two folders (a build and an installed copy, say).
        QTemporaryDir first;
        QTemporaryDir second;
        const QString server = QStringLiteral("postgresql://reception@clinic-server/korvelind");
        SingleInstance running(StoreChoice::lockFolder(server, first.path()));
        QVERIFY(running.acquire());
        SingleInstance another(StoreChoice::lockFolder(server, second.path()));
        QVERIFY(!another.acquire());
        // On the files each folder is its own data, so each may have its copy running.
        SingleInstance onFiles(StoreChoice::lockFolder(QString(), second.path()));
        QVERIFY(onFiles.acquire());
    }

private:
    QTemporaryDir m_home;
};

QTEST_MAIN(StoreChoiceTest)
#include "test_store_choice.moc"
