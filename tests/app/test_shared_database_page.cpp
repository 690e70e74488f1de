// The settings page of the shared database and the logic under it: the address kept in the
// seat's settings (never a password), the way back to the files, and a trial of the
// connection against a real server (skipped without the test server).
#include "FileBytes.h"
#include "Frm1.h"
#include "PostgresStore.h"
#include "PostgresTestServer.h"
#include "SeatSettings.h"
#include "SettingsMenuPanel.h"
#include "SharedDatabasePanel.h"
#include "SharedDatabaseSetup.h"
#include "ShowMainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// The test server's address with another database and user.
SharedDatabaseAddress serverAddress(const QString& database, const QString& user)
{
    // The address takes the test server's host and port from its URI but puts in the given
    // database and user. Both the password and the fifth field are left empty.
    const QUrl url(PostgresTestServer::uri(database));
    return {url.host(), QString::number(url.port()), database, user, QString()};
}

} // namespace

class SharedDatabasePageTest : public QObject
{
    Q_OBJECT
private slots:
    // The XDG folders send the default SeatSettings, used later without a file, into the temporary
    // home. KORVELIND_DATABASE is unset so it cannot override the seat's stored connection.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
        qunsetenv("KORVELIND_DATABASE");
        // No password from elsewhere: only what a trial is given.
        qputenv("PGPASSFILE", m_home.filePath("no-pgpass").toUtf8());
        qunsetenv("PGPASSWORD");
    }

    void savingKeepsTheAddressAndBackToFilesForgetsIt()
    {
        SeatSettings seat(m_home.filePath("save.conf"));
        SharedDatabaseSetup setup(seat);
        QVERIFY(!setup.usesSharedDatabase());

        // Incomplete: named, nothing kept.
        QCOMPARE(setup.save({QStringLiteral("clinic-server"), {}, QStringLiteral("korvelind"), {}, {}}),
                 QStringLiteral("نام کاربر را وارد کنيد."));
        // A refused save writes nothing to the seat.
        QVERIFY(seat.storedConnection().isEmpty());

        // The user contains '@', which must survive the trip through the stored URI: current()
        // gives it back whole.
        const SharedDatabaseAddress address{QStringLiteral("clinic-server"), QStringLiteral("5433"),
                                            QStringLiteral("korvelind"), QStringLiteral("room@2"),
                                            QStringLiteral("verify-full")};
        QCOMPARE(setup.save(address), QString());
        QCOMPARE(seat.connection(), address.uri());
        QVERIFY(setup.usesSharedDatabase());
        QCOMPARE(setup.current().user, QStringLiteral("room@2"));

        // An empty string means success; going back to the files clears the stored address.
        QCOMPARE(setup.useFiles(), QString());
        QVERIFY(seat.connection().isEmpty());
        QVERIFY(!setup.usesSharedDatabase());
    }

    void thePageOpensFromTheSettingsMenuAndNeverKeepsThePassword()
    {
        TestProgramFolder folder;
        QVERIFY(folder.isValid());
        QPointer<Frm1> main;
        QVERIFY(showMainWindow(folder, main));
        // Command9 opens the settings menu and Command70 opens the shared-database page from it.
        main->Command9->click();
        main->Frame8->Command70->click();
        auto* page = main->findChild<SharedDatabasePanel*>();
        QVERIFY(page);
        QVERIFY(page->isVisible());
        QCOMPARE(page->TextPassword->echoMode(), QLineEdit::Password);

        page->TextServer->setText(QStringLiteral("clinic-server"));
        page->TextDatabase->setText(QStringLiteral("korvelind"));
        page->TextUser->setText(QStringLiteral("reception"));
        page->TextPassword->setText(QStringLiteral("secret-word-4711"));
        page->CheckTls->setChecked(true);
        // Set KORV_GRAB to save a picture of the filled page into that folder.
        if (qEnvironmentVariableIsSet("KORV_GRAB"))
            page->grab().save(qEnvironmentVariable("KORV_GRAB") + "/shared-database-page.png");
        page->CommandSave->click();
        QCOMPARE(folder.services().messageTexts().last(),
                 QStringLiteral("نشاني پايگاه داده مشترک ذخيره شد. از اجراي بعدي، برنامه با آن کار مي کند."));

        SeatSettings seat;
        // The stored URI has the user, host and database, leaves out the empty port and the
        // password, and turns the TLS box into sslmode=verify-full.
        QCOMPARE(seat.connection(),
                 QStringLiteral("postgresql://reception@clinic-server/korvelind?sslmode=verify-full"));
        // The password appears nowhere in the bytes of the settings file, not just not in the URI.
        QVERIFY(!readFile(seat.file()).contains("secret-word-4711"));
        page->close();
        // Runs the pending deferred deletions so that the closed page is gone from the window's
        // children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!main->findChild<SharedDatabasePanel*>());

        // Opened again, the page shows the kept address; back to the files forgets it.
        main->Frame8->Command70->click();
        page = main->findChild<SharedDatabasePanel*>();
        QVERIFY(page);
        QCOMPARE(page->TextServer->text(), QStringLiteral("clinic-server"));
        QVERIFY(page->CheckTls->isChecked());
        QVERIFY(page->TextPassword->text().isEmpty());
        page->CommandFiles->click();
        // A fresh SeatSettings rereads the file and finds the address forgotten.
        QVERIFY(SeatSettings().connection().isEmpty());
        page->close();
        main->setExitMode(Frm1::ExitMode::Silent);
        main->close();
    }

    // The trial runs beside the page: the click returns at once with the button disabled,
    // and what the trial found is said when it ends.
    void thePageStaysResponsiveDuringATrial()
    {
        TestProgramFolder folder;
        QVERIFY(folder.isValid());
        QPointer<Frm1> main;
        QVERIFY(showMainWindow(folder, main));
        main->Command9->click();
        main->Frame8->Command70->click();
        auto* page = main->findChild<SharedDatabasePanel*>();
        QVERIFY(page);
        // A port no server listens on: the connection is refused.
        page->TextServer->setText(QStringLiteral("127.0.0.1"));
        page->TextPort->setText(QStringLiteral("1"));
        page->TextDatabase->setText(QStringLiteral("korvelind"));
        page->TextUser->setText(QStringLiteral("reception"));
        folder.services().clear();
        page->CommandTest->click();
        // The button is already disabled and no message has been shown, so the click returned
        // before the trial ended.
        QVERIFY(!page->CommandTest->isEnabled());
        QVERIFY(folder.services().messageTexts().isEmpty());
        // Waits up to 10 seconds for exactly one message, then expects the button enabled again.
        QTRY_COMPARE_WITH_TIMEOUT(folder.services().messageTexts().size(), 1, 10000);
        QVERIFY2(folder.services().messageTexts().first().startsWith(QStringLiteral("به ")),
                 qPrintable(folder.services().messageTexts().first()));
        QVERIFY(page->CommandTest->isEnabled());
        page->close();
        main->setExitMode(Frm1::ExitMode::Silent);
        main->close();
    }

    void aTrialSaysWhatIsWrongUntilTheServerIsReady()
    {
        if (!PostgresTestServer::isAvailable())
            QSKIP("no test server (KORVELIND_TEST_POSTGRES)");
        PostgresTestServer::ScratchDatabase database;
        QVERIFY2(database.error().isEmpty(), qPrintable(database.error()));
        // The role is named after the scratch database so that each run has its own; it is dropped
        // at the end.
        const QString role = database.name() + QStringLiteral("_seat");
        QVERIFY(database.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'right-word'").arg(role)).isEmpty());
        SeatSettings seat(m_home.filePath("trial.conf"));
        SharedDatabaseSetup setup(seat);
        const SharedDatabaseAddress address = serverAddress(database.name(), role);

        // An empty and a wrong password get the same refusal, and the wrong one is never repeated
        // back.
        for (const QString& wrong : {QString(), QStringLiteral("wrong-word")}) {
            const QString refused = setup.test(address, wrong);
            QVERIFY2(refused.startsWith(QStringLiteral("سرور نام کاربر يا رمز عبور")), qPrintable(refused));
            QVERIFY(!refused.contains(QStringLiteral("wrong-word")));
        }
        QVERIFY2(setup.test(address, QStringLiteral("right-word")).contains(QStringLiteral("--create-shared-database")),
                 "a database without the tables says how to make them");

        PostgresStore owner(database.uri(), seat);
        QCOMPARE(owner.createTables(), QString());
        // The tables belong to the database's owner, so the role needs these rights before the
        // trial can succeed.
        QVERIFY(database.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1").arg(role)).isEmpty());
        // An empty answer means the server is ready for this seat.
        QCOMPARE(setup.test(address, QStringLiteral("right-word")), QString());
        // The password served the trial alone.
        QVERIFY(!qEnvironmentVariableIsSet("PGPASSWORD"));
        // The right password was not remembered: a trial without it is refused again.
        QVERIFY(setup.test(address, QString()).startsWith(QStringLiteral("سرور نام کاربر يا رمز عبور")));
        // A trial never writes the seat's settings file.
        QVERIFY(!QFileInfo::exists(seat.file()));
        // DROP OWNED also revokes the role's granted rights, which must be gone before PostgreSQL
        // lets the role be dropped.
        database.exec(QStringLiteral("DROP OWNED BY %1").arg(role));
        database.exec(QStringLiteral("DROP ROLE %1").arg(role));
    }

private:
    // Holds the config and data folders and the seat files of this test case.
    QTemporaryDir m_home;
};

QTEST_MAIN(SharedDatabasePageTest)
#include "test_shared_database_page.moc"
