// The start on a shared database: the main window is on screen before the server is reached;
// a server that cannot be reached ends the program with its Persian message, and a ready one
// fills the title line and opens the menu.
#include "Frm1.h"
#include "PostgresStore.h"
#include "PostgresTestServer.h"
#include "SeatSettings.h"
#include "SharedStart.h"
#include "Skin.h"
#include "TestProgramFolder.h"

#include <QFrame>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class SharedStartTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("PGPASSFILE", m_home.filePath("no-pgpass").toUtf8());
    }

    void aServerThatCannotBeReachedEndsTheProgramWithItsMessage()
    {
        TestProgramFolder folder;
        QVERIFY(folder.isValid());
        SeatSettings seat(m_home.filePath("seat.conf"));
        // Nobody listens on port 1: refused at once.
        folder.context().setStore(std::make_unique<PostgresStore>(
            QStringLiteral("postgresql://reception@127.0.0.1:1/korvelind"), seat));
        auto* window = Frm1::loadAndShow(new Frm1(folder.context(), DatabaseFiles::ThemeRow{1, QString()}));
        QVERIFY(window);
        SharedStart start(folder.context(), *window);
        QSignalSpy finished(&start, &SharedStart::finished);
        start.begin();
        // The window is there and takes no menu click while the server is being reached.
        QVERIFY(window->isVisible());
        QVERIFY(!window->Frame7->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        const QString fault = finished.first().first().toString();
        QVERIFY2(fault.contains(QStringLiteral("127.0.0.1")), qPrintable(fault));
        QCOMPARE(folder.services().messageTexts(), QStringList{fault});
        const auto ends = folder.services().callsOf(ScriptedDesktopServices::Kind::EndProgram);
        QCOMPARE(ends.size(), 1);
        QCOMPARE(ends.first().exitCode, 1);
        QCOMPARE(window->exitMode(), Frm1::ExitMode::Silent);
        window->close();
    }

    void aReadyServerFillsTheTitleLineAndOpensTheMenu()
    {
        if (!PostgresTestServer::isAvailable())
            QSKIP("no test server (KORVELIND_TEST_POSTGRES)");
        PostgresTestServer::ScratchDatabase database;
        QVERIFY2(database.error().isEmpty(), qPrintable(database.error()));
        SeatSettings seat(m_home.filePath("seat.conf"));
        {
            PostgresStore owner(database.uri(), seat);
            QCOMPARE(owner.createTables(), QString());
            QVERIFY(!owner.saveClinicDetails(QStringLiteral("مرکز مشاوره"), QString()).failed());
        }
        TestProgramFolder folder;
        QVERIFY(folder.isValid());
        folder.context().setStore(std::make_unique<PostgresStore>(database.uri(), seat));
        auto* window = Frm1::loadAndShow(new Frm1(folder.context(), DatabaseFiles::ThemeRow{1, QString()}));
        SharedStart start(folder.context(), *window);
        QSignalSpy finished(&start, &SharedStart::finished);
        start.begin();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(finished.first().first().toString(), QString());
        QVERIFY(start.isReady());
        QCOMPARE(window->SkinLabel1->text(), QStringLiteral("مرکز مشاوره"));
        QVERIFY(window->Frame7->isEnabled());
        QVERIFY(!folder.services().ended());
        window->setExitMode(Frm1::ExitMode::Silent);
        window->close();
    }

private:
    QTemporaryDir m_home;
};

QTEST_MAIN(SharedStartTest)
#include "test_shared_start.moc"
