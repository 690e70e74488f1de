// The start on a shared database: the main window is on screen before the server is reached;
// a server that cannot be reached is said in Persian (with the way to the shared-database page
// when the address is the seat's own setting), and a ready one fills the title line and opens
// the menu.
#include "Frm1.h"
#include "PostgresStore.h"
#include "PostgresTestServer.h"
#include "SeatSettings.h"
#include "SharedDatabasePanel.h"
#include "SharedStart.h"
#include "Skin.h"
#include "TestProgramFolder.h"

#include <QFrame>
#include <QPushButton>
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

    // A server that cannot be reached: the window shows meanwhile and takes no menu click,
    // then says why. An address from KORVELIND_DATABASE ends the program there; an address
    // of the seat's own settings also offers the shared-database page, the only way left to
    // change it or go back to the files (the program ends with the page).
    void aServerThatCannotBeReachedIsSaidAndItsAddressCanBeChanged_data()
    {
        QTest::addColumn<bool>("fromEnvironment");
        QTest::addColumn<bool>("openThePage");
        QTest::newRow("KORVELIND_DATABASE") << true << false;
        QTest::newRow("seat settings, leave") << false << false;
        QTest::newRow("seat settings, to the page") << false << true;
    }
    void aServerThatCannotBeReachedIsSaidAndItsAddressCanBeChanged()
    {
        QFETCH(bool, fromEnvironment);
        QFETCH(bool, openThePage);
        // Nobody listens on port 1: refused at once.
        const QString address = QStringLiteral("postgresql://reception@127.0.0.1:1/korvelind");
        if (fromEnvironment)
            qputenv("KORVELIND_DATABASE", address.toUtf8());
        else
            qunsetenv("KORVELIND_DATABASE");
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
        SeatSettings seat;
        seat.setStoredConnection(fromEnvironment ? QString() : address);
        TestProgramFolder folder;
        QVERIFY(folder.isValid());
        folder.context().setStore(std::make_unique<PostgresStore>(address, seat));
        auto* window = Frm1::loadAndShow(new Frm1(folder.context(), DatabaseFiles::ThemeRow{1, QString()}));
        QVERIFY(window);
        SharedStart start(folder.context(), *window);
        QSignalSpy finished(&start, &SharedStart::finished);
        folder.services().queueAnswer(openThePage ? DesktopServices::Answer::Yes
                                                  : DesktopServices::Answer::No);
        start.begin();
        QVERIFY(window->isVisible());
        QVERIFY(!window->Frame7->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        const QString fault = finished.first().first().toString();
        QVERIFY2(fault.contains(QStringLiteral("127.0.0.1")), qPrintable(fault));
        const auto boxes = folder.services().callsOf(ScriptedDesktopServices::Kind::MessageBox);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().text.startsWith(fault));
        QCOMPARE(boxes.first().buttons, fromEnvironment ? DesktopServices::Buttons::Ok
                                                        : DesktopServices::Buttons::YesNo);
        auto ends = [&] { return folder.services().callsOf(ScriptedDesktopServices::Kind::EndProgram); };
        auto* page = window->findChild<SharedDatabasePanel*>();
        QCOMPARE(page != nullptr, openThePage);
        if (page) {
            QVERIFY(ends().isEmpty());
            page->CommandFiles->click();
            QVERIFY(SeatSettings().connection().isEmpty());
            page->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(ends().size(), 1);
        QCOMPARE(ends().first().exitCode, 1);
        QCOMPARE(window->exitMode(), Frm1::ExitMode::Silent);
        window->close();
        qunsetenv("KORVELIND_DATABASE");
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
