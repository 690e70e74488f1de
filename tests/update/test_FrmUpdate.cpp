/*
 * Drives the update window FrmUpdate against a scripted program folder and a tiny local HTTP
 * server, then checks what the window shows and which desktop calls it makes. Each test builds a
 * TestProgramFolder and points its context's vendor host at the server or at a closed port. It
 * then constructs the window from that context and clicks Command1. The server's onRequest hook
 * takes a snapshot of the window while the request is still open, so the busy look can be checked.
 * The folder's ScriptedDesktopServices keeps the program starts, message boxes and program end for
 * the tests to inspect afterwards.
 */
#include "FrmUpdate.h"
#include "TestProgramFolder.h"
#include "TextFetch.h"
#include "VersionCheck.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <functional>

using Kind = ScriptedDesktopServices::Kind;

namespace {
// The message expected whenever no updater is started: a version that is not newer, an error
// answer, no listener or a timeout.
const QString upToDateText = QStringLiteral("شما آخرين ورژن نرم افزار را داريد و يا اينکه ارتباط شما با اينترنت برقرار نمي باشد ");
// The path the window asks the vendor host for; checkAgainstServer expects exactly one request to
// it per click.
const QString announcementPath = QStringLiteral("/Soft/Korvelind/LastVersion.txt");

// A tiny HTTP server on 127.0.0.1 that answers every request with one fixed answer, or never
// answers when silent (it hangs up by itself after a few seconds as a safety net).
class AnnouncementServer : public QObject
{
public:
    // Status code written into the status line of every answer.
    int status = 200;
    QByteArray body;
    // When set, the request is recorded and the hook runs, but no answer is ever written.
    bool silent = false;
    // The request target of every complete request header, in order of arrival.
    QStringList paths;
    // Runs inside serve while the client still waits for its answer, so a test can read the
    // window's state in the middle of a request.
    std::function<void()> onRequest;

    bool start() { return m_server.listen(QHostAddress::LocalHost); }
    // Meaningful only after start(), because the port comes from the listening socket.
    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    AnnouncementServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection; each socket is parented to the server object and is
            // destroyed with it.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }

private:
    void serve(QTcpSocket* socket)
    {
        // Bytes gather per socket until the blank line that ends the header arrives, since one
        // request can come in over several reads.
        QByteArray& request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // The second space-separated token of the request line is the path: "GET /a/b HTTP/1.1"
        // gives "/a/b".
        paths << QString::fromLatin1(request.split(' ').value(1));
        if (onRequest)
            onRequest();
        if (silent) {
            // The socket is the timer's context, so the abort is skipped if the socket is
            // destroyed first.
            QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
            return;
        }
        // Connection: close together with the exact Content-Length lets the client see where the
        // body ends.
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " Answer\r\n"
                      "Content-Type: text/plain\r\nConnection: close\r\n"
                      "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    // Entries are never removed; each socket's buffer stays for the server's whole lifetime.
    QHash<QTcpSocket*, QByteArray> m_requests;
};

// Snapshot of what the user sees: the title, whether the check button can be pressed, and whether
// the window shows a wait cursor.
struct WindowState
{
    QString title;
    bool buttonEnabled = true;
    bool busy = false;
};

WindowState stateOf(const FrmUpdate& window)
{
    // Busy counts only when a cursor is set on the window itself and it is the wait cursor; a
    // cursor inherited from elsewhere does not count.
    return {window.windowTitle(), window.Command1->isEnabled(),
            window.testAttribute(Qt::WA_SetCursor)
                && window.cursor().shape() == Qt::WaitCursor};
}

// Checks that after a check that started no updater, the window has its idle title, its button
// enabled, no wait cursor, and is still shown.
void verifyReadyAgain(const FrmUpdate& window)
{
    const WindowState state = stateOf(window);
    QCOMPARE(state.title, QStringLiteral("Korvelind 2.2"));
    QVERIFY(state.buttonEnabled);
    QVERIFY(!state.busy);
    QVERIFY(window.isVisible());
}
} // namespace

class TestFrmUpdate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A locale that writes decimals with a comma must not change how versions read.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // TH is set in the Theme table before construction, so the skin must be loaded while the
    // window is being built.
    void loadShowsVersionAndTheme()
    {
        TestProgramFolder folder;
        QVERIFY(folder.isValid());
        folder.exec(QStringLiteral("UPDATE Theme SET TH = ?"), {QStringLiteral("3")});
        FrmUpdate window(folder.context());
        QCOMPARE(window.windowTitle(), QStringLiteral("Korvelind 2.2"));
        QCOMPARE(window.Label1->text(), QStringLiteral("Korvelind 2.2"));
        QVERIFY(window.Skin1.isLoaded());
        // A fresh window uses the fetcher's default time limit; only silentServerRunsIntoTimeLimit
        // lowers it.
        QCOMPARE(window.Inet1->timeLimit(), TextFetch::defaultTimeLimitMs);
    }

    void checkAgainstServer_data()
    {
        // Each row gives the server's status and body, and whether that counts as newer than the
        // running 2.2.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("newer");
        QTest::newRow("2.3 and a line break") << 200 << QByteArray("2.3\r\n") << true;
        QTest::newRow("whole number 3") << 200 << QByteArray("3") << true;
        QTest::newRow("same version") << 200 << QByteArray("2.2") << false;
        // Versions compare as decimal numbers, so 2.10 reads as 2.1, which is lower than 2.2.
        QTest::newRow("2.10 reads as 2.1") << 200 << QByteArray("2.10\n") << false;
        QTest::newRow("error page") << 404 << QByteArray("<html><body>Not Found</body></html>")
                                    << false;
        QTest::newRow("empty answer") << 200 << QByteArray() << false;
        // Only a 200 answer is an announcement, whatever an error page reads as.
        QTest::newRow("404 page reading as a number") << 404 << QByteArray("3") << false;
        QTest::newRow("503 page reading as a number") << 503 << QByteArray("2.5\n") << false;
        QTest::newRow("206 part of an announcement") << 206 << QByteArray("2.3") << false;
        // A UTF-8 byte-order mark before the number is ignored, so 2.4 still counts as newer.
        QTest::newRow("byte-order mark") << 200 << QByteArray("\xEF\xBB\xBF" "2.4") << true;
    }
    void checkAgainstServer()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, newer);

        TestProgramFolder folder;
        QVERIFY(folder.isValid());
        AnnouncementServer server;
        QVERIFY(server.start());
        server.status = status;
        server.body = body;
        // A trailing slash on the host must still give the single request path announcementPath,
        // as checked below.
        folder.context().setVendorHost(server.host() + QLatin1Char('/'));
        ScriptedDesktopServices& services = folder.services();

        FrmUpdate window(folder.context());
        window.show();
        WindowState during;
        // Captures the window at the moment the request reaches the server, while the click is
        // still being handled.
        server.onRequest = [&] { during = stateOf(window); };
        // The click returns only after the whole check has run, so every check below sees its
        // outcome.
        QTest::mouseClick(window.Command1, Qt::LeftButton);

        QCOMPARE(server.paths, QStringList{announcementPath});
        QCOMPARE(during.title, QStringLiteral("Please wait..."));
        QVERIFY(!during.buttonEnabled);
        QVERIFY(during.busy);

        if (newer) {
            const auto starts = services.callsOf(Kind::StartProgram);
            QCOMPARE(starts.size(), 1);
            // The updater is started by its full path inside the program folder, with no arguments
            // and a minimized, focused window.
            QCOMPARE(starts.first().text, folder.context().programPath("Korvelindupdate"));
            QVERIFY(starts.first().arguments.isEmpty());
            QCOMPARE(starts.first().state, DesktopServices::WindowState::MinimizedWithFocus);
            // Starting the updater ends the program and closes the dialog as accepted, without any
            // message.
            QVERIFY(services.ended());
            QVERIFY(services.messageTexts().isEmpty());
            QVERIFY(!window.isVisible());
            QCOMPARE(window.result(), int(QDialog::Accepted));
        } else {
            // Neither a start nor an end may happen when the answer is not newer; exactly one
            // information box is shown.
            QVERIFY(services.callsOf(Kind::StartProgram).isEmpty());
            QVERIFY(!services.ended());
            const auto messages = services.callsOf(Kind::MessageBox);
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages.first().text, upToDateText);
            QCOMPARE(messages.first().title, QStringLiteral("Korvelind"));
            QCOMPARE(messages.first().icon, DesktopServices::Icon::Information);
            verifyReadyAgain(window);
        }
    }

    void noServerListening()
    {
        TestProgramFolder folder;
        QVERIFY(folder.isValid());
        quint16 port = 0;
        {
            // Listening on a port and closing again yields a local port that almost surely has no
            // listener.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        folder.context().setVendorHost(QStringLiteral("http://127.0.0.1:%1").arg(port));
        FrmUpdate window(folder.context());
        window.show();
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        // A refused connection shows the same message as "no newer version".
        QCOMPARE(folder.services().messageTexts(), QStringList{upToDateText});
        QVERIFY(!folder.services().ended());
        verifyReadyAgain(window);
        // The check can be repeated.
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        // The second message shows the button works again after the first failure.
        QCOMPARE(folder.services().messageTexts().size(), 2);
    }

    void silentServerRunsIntoTimeLimit()
    {
        TestProgramFolder folder;
        QVERIFY(folder.isValid());
        AnnouncementServer server;
        QVERIFY(server.start());
        server.silent = true;

        // The fetcher on its own first: with a 300 ms limit, the silent server gives TimedOut and
        // no text.
        TextFetch fetch;
        fetch.setTimeLimit(300);
        const TextFetch::Result result = fetch.fetch(QUrl(server.host() + announcementPath));
        QCOMPARE(result.outcome, TextFetch::Outcome::TimedOut);
        QVERIFY(result.text.isEmpty());

        folder.context().setVendorHost(server.host());
        FrmUpdate window(folder.context());
        // Set below the server's 5 s hang-up, so the time limit ends the check rather than the
        // closed connection.
        window.Inet1->setTimeLimit(300);
        window.show();
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        QCOMPARE(folder.services().messageTexts(), QStringList{upToDateText});
        QVERIFY(!folder.services().ended());
        verifyReadyAgain(window);
    }

    void updaterThatCannotStartIsReported()
    {
        TestProgramFolder folder;
        QVERIFY(folder.isValid());
        AnnouncementServer server;
        QVERIFY(server.start());
        server.body = "2.3";
        folder.context().setVendorHost(server.host());
        // The scripted start reports failure, so the program must not end and the window must come
        // back.
        folder.services().setStartProgramSucceeds(false);

        FrmUpdate window(folder.context());
        window.show();
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        QCOMPARE(folder.services().callsOf(Kind::StartProgram).size(), 1);
        QVERIFY(!folder.services().ended());
        const auto messages = folder.services().callsOf(Kind::MessageBox);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().icon, DesktopServices::Icon::Critical);
        // The critical message names the path of the updater that could not start.
        QVERIFY(messages.first().text.contains(folder.context().programPath("Korvelindupdate")));
        verifyReadyAgain(window);
    }

    void exitButtonCloses()
    {
        TestProgramFolder folder;
        QVERIFY(folder.isValid());
        FrmUpdate window(folder.context());
        window.show();
        // The exit button closes the window without any desktop-service call.
        QTest::mouseClick(window.Command2, Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QVERIFY(folder.services().calls().isEmpty());
    }
};

QTEST_MAIN(TestFrmUpdate)
#include "test_FrmUpdate.moc"
