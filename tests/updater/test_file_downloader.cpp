#include "FileDownloader.h"
#include "LocalHttpServer.h"
#include "TestSigning.h"
#include "UpdaterTexts.h"

#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Deterministic letters whose pattern shifts every 1024 bytes, so a piece stored in the wrong
// place or twice changes the content.
QByteArray patternBody(int size)
{
    QByteArray body(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        body[i] = char('a' + (i * 7 + i / 1024) % 26);
    return body;
}

// An expected error ending in "*" is matched by its beginning (the rest is libcurl's wording,
// framed by " occurred."); any other must match whole.
bool errorMatches(const QString& text, const QString& expected)
{
    if (!expected.endsWith(QLatin1Char('*')))
        return text == expected;
    // E.g. "Error: *" matches any text that starts with "Error: " and ends with " occurred.".
    return text.startsWith(expected.chopped(1)) && text.endsWith(QStringLiteral(" occurred."));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A missing file reads as "<missing>", so it never equals an expected body or older content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// One download with every event recorded.
struct Run
{
    // The spies connect at construction, so a Run must exist before DownloadFile is called to see
    // its signals.
    explicit Run(FileDownloader& downloader)
        : errors(&downloader, &FileDownloader::DownloadErrors)
        , events(&downloader, &FileDownloader::DownloadEvents)
        , complete(&downloader, &FileDownloader::DowloadComplete)
        , progress(&downloader, &FileDownloader::DownloadProgress)
    {
    }
    QStringList errorTexts() const
    {
        QStringList texts;
        for (const auto& args : errors)
            texts.append(args.at(0).toString());
        return texts;
    }
    // Progress arguments are turned into text, so 100 percent compares as "100".
    QStringList percents() const
    {
        QStringList values;
        for (const auto& args : progress)
            values.append(args.at(0).toString());
        return values;
    }
    QSignalSpy errors;
    QSignalSpy events;
    QSignalSpy complete;
    QSignalSpy progress;
};

} // namespace

class FileDownloaderTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void wholeFile_data();
    void wholeFile();
    void hostileAnswers_data();
    void hostileAnswers();
    void requestFailures_data();
    void requestFailures();
    void signatures_data();
    void signatures();
    void https_data();
    void https();
    void followsRedirect();
    void sendsCredentials();
    void goesThroughHttpProxy();
    void zeroLengthLeavesFileAlone();
    void progressEndsAtWhole();
    void folders();
    void notEnoughSpace();
    void freeSpaceWhileWriting_data();
    void freeSpaceWhileWriting();
    void cancelDuringTransfer();
    void cancelWhileWaiting_data();
    void cancelWhileWaiting();

private:
    QString target(const QString& name = QStringLiteral("setup.exe")) const
    {
        return m_dir->filePath(name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LocalHttpServer> m_server;
};

// Runs before every test function and every data row, so no answer, recorded request or file
// carries over from one to the next.
void FileDownloaderTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<LocalHttpServer>();
}

void FileDownloaderTest::wholeFile_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<int>("ending");
    QTest::addColumn<QByteArray>("body");
    const QByteArray body = patternBody(5000);
    // Endings are stored in the table as int and turned back into LocalHttpServer::Ending in the
    // test.
    const auto close = int(LocalHttpServer::Ending::Close);
    QTest::newRow("200") << LocalHttpServer::response("HTTP/1.1 200 OK", body) << close << body;
    QTest::newRow("one byte") << LocalHttpServer::response("HTTP/1.1 200 OK", "x") << close
                              << QByteArray("x");
    // A chunked body is stored decoded, without its markers; its end mark makes it whole.
    QTest::newRow("chunked") << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                    + LocalHttpServer::chunked(body) << close << body;
    // The announced length equals the decoded body here, so the chunked body with both headers
    // still arrives whole.
    QTest::newRow("chunked with a length")
        << "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nTransfer-Encoding: chunked\r\n\r\n"
               + LocalHttpServer::chunked(body) << close << body;
}

void FileDownloaderTest::wholeFile()
{
    QFETCH(QByteArray, response);
    QFETCH(int, ending);
    QFETCH(QByteArray, body);
    m_server->answer(response, LocalHttpServer::Ending(ending));
    // An older, longer file of the same name is replaced, never partly overwritten.
    writeFile(target(), QByteArray(20000, 'o'));

    FileDownloader downloader;
    // A body exactly as long as the size cap is still taken.
    downloader.setSizeCap(5000);
    Run run(downloader);
    // DownloadFile blocks until the download ends and returns whether the new file was kept.
    QVERIFY(downloader.DownloadFile(m_server->url("/soft/setup.exe"), target()));

    QCOMPARE(run.errorTexts(), QStringList());
    QCOMPARE(run.complete.count(), 1);
    // A plain download emits one event text only.
    QCOMPARE(run.events.count(), 1);
    QCOMPARE(run.events.at(0).at(0).toString(), QStringLiteral("Getting file information"));
    QCOMPARE(run.percents().last(), QStringLiteral("100"));
    QVERIFY(downloader.wroteFile());
    QCOMPARE(readAll(target()), body);
    // Nothing but the file itself is left in the folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"setup.exe"});
    QCOMPARE(m_server->requests().size(), 1);
    // The request line names the path as given, over HTTP/1.1.
    QVERIFY(m_server->requests().first().startsWith("GET /soft/setup.exe HTTP/1.1\r\n"));
    // The whole file is asked for, with no range that a server could answer in part.
    QVERIFY(!m_server->requests().first().contains("Range:"));
}

void FileDownloaderTest::hostileAnswers_data()
{
    // Each answer must end in an error, keep the older file and leave nothing else behind.
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<int>("ending");
    QTest::addColumn<QString>("error");
    const auto close = int(LocalHttpServer::Ending::Close);
    const auto reset = int(LocalHttpServer::Ending::Reset);
    const auto stall = int(LocalHttpServer::Ending::StayOpen);
    const QByteArray body = patternBody(3000);
    // Statuses without a text of their own are reported with this prefix and the status line minus
    // its line feed.
    const QString serverSaid = QStringLiteral("The server returned the following response:\r\r");
    const QString lengthUnknown = UpdaterTexts::lengthUnknown();
    const QString cutShort = QStringLiteral("The connection with the server was reset.");
    QTest::newRow("206") << LocalHttpServer::response("HTTP/1.1 206 Partial Content",
                                                      body.left(500),
                                                      "Content-Range: bytes 0-499/3000\r\n")
                         << close << serverSaid + "HTTP/1.1 206 Partial Content\r";
    QTest::newRow("204") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << close
                         << "Nothing to download!";
    QTest::newRow("401") << LocalHttpServer::response("HTTP/1.1 401 Unauthorized", "no",
                                                      "WWW-Authenticate: Basic realm=\"x\"\r\n")
                         << close << "Authorization failed!";
    QTest::newRow("404") << LocalHttpServer::response("HTTP/1.1 404 Not Found", "gone") << close
                         << "The file, \"URL\" was not found!";
    QTest::newRow("500") << LocalHttpServer::response("HTTP/1.1 500 Internal Server Error", "x",
                                                      "Server: test\r\nX-Extra: 1\r\n")
                         << close << serverSaid + "HTTP/1.1 500 Internal Server Error\r";
    QTest::newRow("nothing at all") << QByteArray() << close << serverSaid + "<nothing>";
    // Answers that libcurl refuses itself are matched only by the start "Error: " and the end "
    // occurred.".
    QTest::newRow("status line without code") << QByteArray("HTTP/1.0 \r\n\r\n") << close
                                               << "Error: *";
    QTest::newRow("two lengths")
        << "HTTP/1.1 200 OK\r\nContent-Length: 3000\r\nContent-Length: 2000\r\n\r\n" + body
        << close << "Error: *";
    QTest::newRow("length not a number")
        << "HTTP/1.1 200 OK\r\nContent-Length: 3k\r\n\r\n" + body << close << "Error: *";
    QTest::newRow("negative length")
        << "HTTP/1.1 200 OK\r\nContent-Length: -3000\r\n\r\n" + body << close << "Error: *";
    // Beyond 32 bits, and so beyond the size cap too.
    QTest::newRow("length beyond 32 bits")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 4294967296\r\n\r\nabc") << close
        << UpdaterTexts::notEnoughSpace();
    const QString headersTooLong =
        QStringLiteral("Error: The server's response headers are too long occurred.");
    // A single 4 MiB header line with no end must be reported as headers too long rather than read
    // to its end.
    QTest::newRow("endless header line")
        << "HTTP/1.1 200 OK\r\nX-Padding: " + QByteArray(4 * 1024 * 1024, 'a') << close
        << headersTooLong;
    // 20000 short headers of 8 bytes each, about 160 KB, with the line left open, so only a header
    // limit can end the wait.
    QByteArray manyHeaders = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; i < 20000; ++i)
        manyHeaders += "X-H: v\r\n";
    QTest::newRow("endless header block") << manyHeaders << stall << headersTooLong;
    // Interim 100 answers repeated past 1 MiB before the real 200 count toward the same header
    // limit.
    QByteArray continueFlood;
    while (continueFlood.size() < 1024 * 1024)
        continueFlood += "HTTP/1.1 100 Continue\r\n\r\n";
    QTest::newRow("100 Continue flood")
        << continueFlood + LocalHttpServer::response("HTTP/1.1 200 OK", body) << close
        << headersTooLong;
    // Content-Length 5000 with 3000 bytes sent: both a reset and a close must read as a cut, never
    // as a whole file.
    QTest::newRow("body cut short, reset")
        << "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + body << reset << cutShort;
    QTest::newRow("body cut short, closed")
        << "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + body << close << cutShort;
    // bb8 is hex for 3000, so the one chunk is whole but the 0 end mark never comes.
    QTest::newRow("chunked, cut before its end mark")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nbb8\r\n" + body << close
        << cutShort;
    // The decoded 3000 bytes exceed the announced 2000, which is reported like a cut connection.
    QTest::newRow("chunked, longer than its length")
        << "HTTP/1.1 200 OK\r\nContent-Length: 2000\r\nTransfer-Encoding: chunked\r\n\r\n"
               + LocalHttpServer::chunked(body)
        << close << cutShort;
    // Only the inactivity limit of 500 ms set in hostileAnswers can end this wait.
    QTest::newRow("stall mid-body")
        << "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + body << stall
        << "Error: Connection timed out occurred.";
    // A body without length or end mark: a cut would look like its end.
    QTest::newRow("no length, closed") << "HTTP/1.0 200 OK\r\n\r\n" + body << close
                                       << lengthUnknown;
    QTest::newRow("no length, reset") << "HTTP/1.0 200 OK\r\n\r\n" + body << reset
                                      << lengthUnknown;
    // The table's size cap is 100000 bytes: a longer body is stopped, with or without a length.
    const QString noSpace = UpdaterTexts::notEnoughSpace();
    // 150000 bytes, half again over the cap of 100000.
    const QByteArray overCap = patternBody(150000);
    const QByteArray chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    QTest::newRow("chunked, over the size cap")
        << chunkedHead + LocalHttpServer::chunked(overCap) << close << noSpace;
    // chopped(5) drops the final "0\r\n\r\n", and the line stays open, so only the size cap can
    // stop this body.
    QTest::newRow("chunked without end, over the size cap")
        << chunkedHead + LocalHttpServer::chunked(overCap).chopped(5) << stall << noSpace;
    // An error page over the cap is reported by its status, not as lack of space.
    QTest::newRow("404 with a page over the size cap")
        << LocalHttpServer::response("HTTP/1.1 404 Not Found", overCap) << close
        << "The file, \"URL\" was not found!";
    QTest::newRow("length over the size cap")
        << LocalHttpServer::response("HTTP/1.1 200 OK", overCap) << close << noSpace;
    // The announced length alone is enough to refuse; no body is sent and the line stays open.
    QTest::newRow("length over the size cap, no body")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2000000000\r\n\r\n") << stall
        << noSpace;
}

void FileDownloaderTest::hostileAnswers()
{
    QFETCH(QByteArray, response);
    QFETCH(int, ending);
    QFETCH(QString, error);
    m_server->answer(response, LocalHttpServer::Ending(ending));
    // Every row must leave this older content untouched.
    writeFile(target(), "an older setup");
    const QString url = m_server->url("/soft/setup.exe");
    error.replace(QStringLiteral("URL"), url);

    FileDownloader downloader;
    // The short inactivity limit keeps the stall rows quick; the cap of 100000 is what the
    // over-cap rows rely on.
    downloader.setInactivityLimit(500);
    downloader.setSizeCap(100000);
    Run run(downloader);
    QVERIFY(!downloader.DownloadFile(url, target()));

    QCOMPARE(run.errorTexts().size(), 1);
    QVERIFY2(errorMatches(run.errorTexts().first(), error), qPrintable(run.errorTexts().first()));
    QCOMPARE(run.complete.count(), 0);
    QVERIFY(!downloader.wroteFile());
    // A failed download keeps the older file and leaves nothing of its own.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"setup.exe"});
    QCOMPARE(readAll(target()), QByteArray("an older setup"));
}

void FileDownloaderTest::requestFailures_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("error");
    // PORT becomes a port that was just closed, so the connection is refused.
    QTest::newRow("no listener") << "http://127.0.0.1:PORT/setup.exe" << "Error: *";
    QTest::newRow("malformed") << "http//setup.exe" << "Error: *";
    // A file: address must fail like any other failed request.
    QTest::newRow("other scheme") << "file:///etc/hostname" << "Error: *";
    QTest::newRow("silent server") << "SERVER/setup.exe" << "Error: Connection timed out occurred.";
}

void FileDownloaderTest::requestFailures()
{
    QFETCH(QString, url);
    QFETCH(QString, error);
    // A server that takes the request and never answers.
    m_server->answer(QByteArray(), LocalHttpServer::Ending::StayOpen);
    quint16 freePort = 0;
    {
        // Listening and closing again yields a local port that almost surely has no listener.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        freePort = probe.serverPort();
    }
    url.replace(QStringLiteral("PORT"), QString::number(freePort));
    // SERVER/ becomes the server's root address, so the silent row asks the server that never
    // answers.
    url.replace(QStringLiteral("SERVER/"), m_server->url(QStringLiteral("/")));
    writeFile(target(), "an older setup");

    FileDownloader downloader;
    // 300 ms without data ends the silent row with a timeout.
    downloader.setInactivityLimit(300);
    Run run(downloader);
    QVERIFY(!downloader.DownloadFile(url, target()));
    QCOMPARE(run.errorTexts().size(), 1);
    QVERIFY2(errorMatches(run.errorTexts().first(), error), qPrintable(run.errorTexts().first()));
    QCOMPARE(run.complete.count(), 0);
    QCOMPARE(readAll(target()), QByteArray("an older setup"));
}

void FileDownloaderTest::signatures_data()
{
    // The signature's answer; the file itself is always served whole.
    QTest::addColumn<QByteArray>("signatureAnswer");
    QTest::addColumn<QString>("error"); // empty: the file is kept
    // Whether the server is asked for the file after the signature.
    QTest::addColumn<bool>("fileFetched");
    const QByteArray body = patternBody(7000);
    // Signed over exactly the body served in signatures(), so the "verifies" row must succeed.
    const QByteArray signature = TestSigning::sign(body);
    const auto ok = [](const QByteArray& bytes) {
        return LocalHttpServer::response("HTTP/1.1 200 OK", bytes);
    };
    // Without a signature nothing is downloaded; the reason follows the message.
    const QString unavailable = UpdaterTexts::signatureUnavailable() + "\n\n";
    // A 200 answer counts as a signature only when it is exactly 64 bytes long.
    const QString notSignature = unavailable + "The answer is not a signature of 64 bytes";
    const QString invalid = UpdaterTexts::signatureInvalid();
    QTest::newRow("verifies") << ok(signature) << QString() << true;
    QTest::newRow("signature 404") << LocalHttpServer::response("HTTP/1.1 404 Not Found", "no")
                                   << unavailable + "HTTP/1.1 404 Not Found" << false;
    QTest::newRow("signature 403") << LocalHttpServer::response("HTTP/1.1 403 Forbidden", "no")
                                   << unavailable + "HTTP/1.1 403 Forbidden" << false;
    // Even a body that is a valid signature is refused when the status is not 200.
    QTest::newRow("signature 503")
        << LocalHttpServer::response("HTTP/1.1 503 Service Unavailable", signature)
        << unavailable + "HTTP/1.1 503 Service Unavailable" << false;
    QTest::newRow("signature 404 with a long page")
        << LocalHttpServer::response("HTTP/1.1 404 Not Found", QByteArray(5000, 'p'))
        << unavailable + "HTTP/1.1 404 Not Found" << false;
    QTest::newRow("200 HTML instead of a signature")
        << ok("<html><body>Page not found</body></html>\n" + QByteArray(200, ' '))
        << notSignature << false;
    QTest::newRow("truncated signature") << ok(signature.left(40)) << notSignature
                                         << false;
    QTest::newRow("empty signature") << ok(QByteArray()) << notSignature << false;
    // The reason here is the transfer's own error text, so only the start is matched and some
    // reason must follow.
    QTest::newRow("signature cut short by the server")
        << "HTTP/1.1 200 OK\r\nContent-Length: 64\r\n\r\n" + signature.left(40)
        << unavailable + "*" << false;
    QTest::newRow("signature, no answer at all") << QByteArray()
                                                 << unavailable + "<nothing>" << false;
    // A signature that reads but does not verify: the file is fetched and thrown away.
    QTest::newRow("signature of other bytes") << ok(TestSigning::sign(body + "x"))
                                              << invalid << true;
    QTest::newRow("signature by a stranger's key")
        << ok(TestSigning::signWithStrangerKey(body)) << invalid << true;
    // Exactly 64 bytes of HTML passes the length check and is refused only at verification.
    QTest::newRow("64 bytes of HTML") << ok(QByteArray("<html>").leftJustified(64, ' '))
                                      << invalid << true;
}

void FileDownloaderTest::signatures()
{
    QFETCH(QByteArray, signatureAnswer);
    QFETCH(QString, error);
    QFETCH(bool, fileFetched);
    const QByteArray body = patternBody(7000);
    m_server->answer(LocalHttpServer::response("HTTP/1.1 200 OK", body));
    // Only the signature has its own path; the file and every other request get the default
    // answer.
    m_server->answerPath("/soft/setup.exe.sig", signatureAnswer);
    writeFile(target(), "an older setup");

    FileDownloader downloader;
    downloader.setInactivityLimit(2000);
    // With a signature set, the signature is fetched first, and the file only when that answer
    // passes the status and length checks.
    downloader.setSignature(m_server->url("/soft/setup.exe.sig"), TestSigning::publicKey());
    Run run(downloader);
    const bool done = downloader.DownloadFile(m_server->url("/soft/setup.exe"), target());

    QVERIFY(m_server->requests().first().startsWith("GET /soft/setup.exe.sig "));
    // Two requests mean the file was fetched after the signature; one means the download stopped
    // at the signature.
    QCOMPARE(m_server->requests().size(), fileFetched ? 2 : 1);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"setup.exe"});
    if (error.isEmpty()) {
        QVERIFY(done);
        QCOMPARE(run.errorTexts(), QStringList());
        QCOMPARE(run.complete.count(), 1);
        QCOMPARE(readAll(target()), body);
    } else {
        QVERIFY(!done);
        QCOMPARE(run.errorTexts().size(), 1);
        const QString text = run.errorTexts().first();
        // Same prefix rule as errorMatches, but without the " occurred." ending and with some text
        // required after the prefix.
        QVERIFY2(error.endsWith(QLatin1Char('*')) ? text.startsWith(error.chopped(1))
                                                   && text.size() > error.size()
                                                 : text == error,
                 qPrintable(text));
        QCOMPARE(run.complete.count(), 0);
        QCOMPARE(readAll(target()), QByteArray("an older setup"));
    }
}

void FileDownloaderTest::https_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::newRow("trusted certificate") << true;
    QTest::newRow("unknown certificate") << false;
}

void FileDownloaderTest::https()
{
    QFETCH(bool, trusted);
    const QString certificate = QFINDTESTDATA("tls/localhost.crt");
    // The server speaks HTTPS with this certificate and key from the test data.
    LocalHttpServer server(certificate, QFINDTESTDATA("tls/localhost.key"));
    const QByteArray body = patternBody(3000);
    server.answer(LocalHttpServer::response("HTTP/1.1 200 OK", body));
    writeFile(target(), "an older setup");

    FileDownloader downloader;
    // The test server's certificate is its own authority; by default only the system's count.
    if (trusted)
        downloader.setCaFile(certificate);
    Run run(downloader);
    const QString url = server.url("/soft/setup.exe");
    QVERIFY(url.startsWith("https://"));
    // An untrusted certificate must fail the connection, so DownloadFile returns false and the
    // older file stays.
    QCOMPARE(downloader.DownloadFile(url, target()), trusted);
    if (trusted) {
        QCOMPARE(run.errorTexts(), QStringList());
        QCOMPARE(readAll(target()), body);
    } else {
        QCOMPARE(run.errorTexts().size(), 1);
        QVERIFY2(run.errorTexts().first().startsWith("Error: "), qPrintable(run.errorTexts().first()));
        QCOMPARE(readAll(target()), QByteArray("an older setup"));
    }
}

void FileDownloaderTest::followsRedirect()
{
    const QByteArray body = patternBody(3000);
    // Only the old path redirects; the new path falls through to the default 200 answer.
    m_server->answerPath("/old/setup.exe", "HTTP/1.1 302 Found\r\nLocation: /new/setup.exe\r\n"
                                           "Content-Length: 0\r\n\r\n");
    m_server->answer(LocalHttpServer::response("HTTP/1.1 200 OK", body));
    FileDownloader downloader;
    Run run(downloader);
    QVERIFY(downloader.DownloadFile(m_server->url("/old/setup.exe"), target()));
    QCOMPARE(readAll(target()), body);
    // Both the redirect and the request that follows it reach the same server.
    QCOMPARE(m_server->requests().size(), 2);
    QVERIFY(m_server->requests().at(1).startsWith("GET /new/setup.exe "));
}

void FileDownloaderTest::sendsCredentials()
{
    m_server->answer(LocalHttpServer::response("HTTP/1.1 200 OK", "MZ"));
    FileDownloader downloader;
    // A password that contains a colon is sent unchanged, joined to the user name by one more
    // colon.
    QVERIFY(downloader.DownloadFile(m_server->url("/setup.exe"), target(), "ali", "p:ss"));
    QVERIFY(m_server->requests().first().contains(
        "\r\nAuthorization: Basic " + QByteArray("ali:p:ss").toBase64() + "\r\n"));
    // Without a user name no credentials are sent.
    QVERIFY(downloader.DownloadFile(m_server->url("/setup.exe"), target()));
    // The second call asks again without a user name, and its request is the last one recorded.
    QVERIFY(!m_server->requests().last().contains("Authorization"));
}

void FileDownloaderTest::goesThroughHttpProxy()
{
    // The local server plays the proxy: it is asked for the whole address.
    const QByteArray body = patternBody(2000);
    m_server->answer(LocalHttpServer::response("HTTP/1.1 200 OK", body));
    // An application-wide proxy with credentials; it is reset right after the call so later tests
    // connect directly.
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", m_server->port(), "u", "pw"));
    FileDownloader downloader;
    // A .invalid host never resolves, so the file can only arrive through the proxy.
    const bool done = downloader.DownloadFile("http://vendor.invalid/Soft/setup.exe", target());
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(done);
    QCOMPARE(readAll(target()), body);
    const QByteArray request = m_server->requests().value(0);
    QVERIFY2(request.startsWith("GET http://vendor.invalid/Soft/setup.exe HTTP/1.1\r\n"),
             request.constData());
    // The Host header still names the real host, not the proxy.
    QVERIFY(request.contains("\r\nHost: vendor.invalid\r\n"));
    QVERIFY(request.contains("\r\nProxy-Authorization: Basic " + QByteArray("u:pw").toBase64()));
}

void FileDownloaderTest::zeroLengthLeavesFileAlone()
{
    // An empty 200 body counts as complete, but nothing is written and no progress is reported.
    m_server->answer(LocalHttpServer::response("HTTP/1.1 200 OK", ""));
    writeFile(target(), "an older setup");
    FileDownloader downloader;
    Run run(downloader);
    QVERIFY(downloader.DownloadFile(m_server->url("/setup.exe"), target()));
    QCOMPARE(run.complete.count(), 1);
    QCOMPARE(run.errorTexts(), QStringList());
    QCOMPARE(run.progress.count(), 0);
    // Complete, but nothing was written in this call.
    QVERIFY(!downloader.wroteFile());
    QCOMPARE(readAll(target()), QByteArray("an older setup"));
}

void FileDownloaderTest::progressEndsAtWhole()
{
    // A 300000-byte body; the percents must never go down and must end at 100.
    m_server->answer(LocalHttpServer::response("HTTP/1.1 200 OK", patternBody(300000)));
    FileDownloader downloader;
    Run run(downloader);
    QVERIFY(downloader.DownloadFile(m_server->url("/setup.exe"), target()));
    const QStringList percents = run.percents();
    QVERIFY(!percents.isEmpty());
    QCOMPARE(percents.last(), QStringLiteral("100"));
    for (int i = 1; i < percents.size(); ++i)
        QVERIFY(percents[i].toInt() >= percents[i - 1].toInt());
}

void FileDownloaderTest::folders()
{
    const QByteArray body = patternBody(1500);
    m_server->answer(LocalHttpServer::response("HTTP/1.1 200 OK", body));
    FileDownloader downloader;
    {
        // One missing level below an existing folder is made.
        Run run(downloader);
        // new/ does not exist yet, but its parent does.
        const QString path = m_dir->filePath(QStringLiteral("new/setup.exe"));
        QVERIFY(downloader.DownloadFile(m_server->url("/setup.exe"), path));
        QCOMPARE(readAll(path), body);
    }
    {
        // Two missing levels are a write failure.
        Run run(downloader);
        const QString path = m_dir->filePath(QStringLiteral("a/b/setup.exe"));
        QVERIFY(!downloader.DownloadFile(m_server->url("/setup.exe"), path));
        QCOMPARE(run.errorTexts().size(), 1);
        QVERIFY2(run.errorTexts().first().startsWith("Cannot write file to disk.\r\rError "),
                 qPrintable(run.errorTexts().first()));
        // The failed attempt leaves no folder behind.
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("a"))));
    }
}

void FileDownloaderTest::notEnoughSpace()
{
    m_server->answer(LocalHttpServer::response("HTTP/1.1 200 OK", patternBody(3000)));
    FileDownloader downloader;
    QStringList asked;
    // 2999 free bytes for a 3000-byte body: one byte short.
    qint64 free = 2999;
    downloader.setFreeSpaceProbe([&](const QString& folder) {
        asked.append(folder);
        return free;
    });
    const QString path = m_dir->filePath(QStringLiteral("new/setup.exe"));
    {
        Run run(downloader);
        QVERIFY(!downloader.DownloadFile(m_server->url("/setup.exe"), path));
        QCOMPARE(run.errorTexts(),
                 QStringList{"There is not enough free space on disk for this file."});
        // Refused before any folder or file was made.
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("new"))));
        // The probe is asked about the folder the file will go into, even before that folder
        // exists.
        QCOMPARE(asked, QStringList{m_dir->filePath(QStringLiteral("new"))});
    }
    free = 3000; // equal space is enough
    Run run(downloader);
    QVERIFY(downloader.DownloadFile(m_server->url("/setup.exe"), path));
    QCOMPARE(run.complete.count(), 1);
}

void FileDownloaderTest::freeSpaceWhileWriting_data()
{
    // The volume's free space as the downloader sees it: `firstFree` at the first look,
    // `laterFree` at every later one (another program filled the disk meanwhile). The body is
    // 3 MiB; a real disk that fills up is in test_small_disk.
    QTest::addColumn<bool>("lengthAnnounced");
    QTest::addColumn<qint64>("firstFree");
    QTest::addColumn<qint64>("laterFree");
    QTest::addColumn<bool>("kept");
    constexpr qint64 MiB = 1024 * 1024;
    constexpr qint64 margin = 64 * MiB;
    // Without a length, every piece must leave the margin free.
    QTest::newRow("no length, margin reached") << false << margin - 1 << margin - 1 << false;
    QTest::newRow("no length, margin left") << false << margin + 3 * MiB << margin + 3 * MiB
                                            << true;
    // With a length (looked at first before writing), the rest must still fit.
    QTest::newRow("length, the rest no longer fits") << true << 3 * MiB << MiB << false;
    QTest::newRow("length, the rest fits") << true << 3 * MiB << 3 * MiB << true;
}

void FileDownloaderTest::freeSpaceWhileWriting()
{
    QFETCH(bool, lengthAnnounced);
    QFETCH(qint64, firstFree);
    QFETCH(qint64, laterFree);
    QFETCH(bool, kept);
    const QByteArray body = patternBody(3 * 1024 * 1024);
    m_server->answer(lengthAnnounced
                         ? LocalHttpServer::response("HTTP/1.1 200 OK", body)
                         : "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                               + LocalHttpServer::chunked(body));
    writeFile(target(), "an older setup");
    FileDownloader downloader;
    // The same 64 MiB margin as the table.
    downloader.setFreeSpaceMargin(64 * 1024 * 1024);
    // The probe is asked on the thread that writes the file.
    std::atomic<int> looks{0};
    downloader.setFreeSpaceProbe([&](const QString&) {
        // The first look returns firstFree, and every later one returns laterFree.
        return looks++ == 0 ? firstFree : laterFree;
    });
    Run run(downloader);
    QCOMPARE(downloader.DownloadFile(m_server->url("/setup.exe"), target()), kept);
    // With a length, the space is looked at before writing and at least once more while writing.
    QVERIFY(looks >= (lengthAnnounced ? 2 : 1));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"setup.exe"});
    if (kept) {
        QCOMPARE(run.errorTexts(), QStringList());
        QCOMPARE(readAll(target()), body);
    } else {
        QCOMPARE(run.errorTexts(), QStringList{UpdaterTexts::notEnoughSpace()});
        QCOMPARE(readAll(target()), QByteArray("an older setup"));
    }
}

void FileDownloaderTest::cancelDuringTransfer()
{
    // Part of the body, then the server goes quiet: only the cancel can end the call.
    m_server->answer("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + patternBody(4096),
                     LocalHttpServer::Ending::StayOpen);
    writeFile(target(), "an older setup");
    FileDownloader downloader;
    Run run(downloader);
    // Cancel is called from the first progress signal, while the server still holds the connection
    // open.
    connect(&downloader, &FileDownloader::DownloadProgress, &downloader,
            [&downloader] { downloader.Cancel(); });
    QVERIFY(!downloader.DownloadFile(m_server->url("/setup.exe"), target()));
    // At least one progress signal must have fired, since the cancel comes from it.
    QVERIFY(run.progress.count() >= 1);
    QCOMPARE(run.errorTexts(), QStringList());
    QCOMPARE(run.complete.count(), 0);
    // The part received is dropped; the older file stays.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"setup.exe"});
    QCOMPARE(readAll(target()), QByteArray("an older setup"));
}

void FileDownloaderTest::cancelWhileWaiting_data()
{
    QTest::addColumn<bool>("signatureFirst");
    QTest::newRow("waiting for the file") << false;
    QTest::newRow("waiting for the signature") << true;
}

void FileDownloaderTest::cancelWhileWaiting()
{
    QFETCH(bool, signatureFirst);
    // The server accepts the request and never answers.
    m_server->answer(QByteArray(), LocalHttpServer::Ending::StayOpen);
    FileDownloader downloader;
    if (signatureFirst)
        downloader.setSignature(m_server->url("/setup.exe.sig"), TestSigning::publicKey());
    Run run(downloader);
    // Cancels after 200 ms, while the request waits for an answer that never comes.
    QTimer::singleShot(200, &downloader, [&downloader] { downloader.Cancel(); });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!downloader.DownloadFile(m_server->url("/setup.exe"), target()));
    // The call must end soon after the cancel, well within 10 s.
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(run.errorTexts(), QStringList());
    QCOMPARE(run.complete.count(), 0);
    // No older file was written here, so none may exist after the cancel.
    QVERIFY(!QFile::exists(target()));
}

QTEST_MAIN(FileDownloaderTest)
#include "test_file_downloader.moc"
