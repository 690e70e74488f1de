#include "FileDownloader.h"
#include "LocalHttpServer.h"
#include "UpdaterTexts.h"

#include <QCryptographicHash>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray patternBody(int size)
{
    QByteArray body(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        body[i] = char('a' + (i * 7 + i / 1024) % 26);
    return body;
}

// A body in chunked form: pieces of 1000 bytes, then the end mark.
QByteArray chunked(const QByteArray& body)
{
    QByteArray out;
    for (int at = 0; at < body.size(); at += 1000) {
        const QByteArray piece = body.mid(at, 1000);
        out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
}

// An expected error ending in "*" is matched by its beginning (the rest is libcurl's wording,
// framed by " occurred."); any other must match whole.
bool errorMatches(const QString& text, const QString& expected)
{
    if (!expected.endsWith(QLatin1Char('*')))
        return text == expected;
    return text.startsWith(expected.chopped(1)) && text.endsWith(QStringLiteral(" occurred."));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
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
    void publishedChecksum_data();
    void publishedChecksum();
    void https_data();
    void https();
    void followsRedirect();
    void sendsCredentials();
    void goesThroughHttpProxy();
    void zeroLengthLeavesFileAlone();
    void progressEndsAtWhole();
    void folders();
    void notEnoughSpace();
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
    const auto close = int(LocalHttpServer::Ending::Close);
    QTest::newRow("200") << LocalHttpServer::response("HTTP/1.1 200 OK", body) << close << body;
    QTest::newRow("one byte") << LocalHttpServer::response("HTTP/1.1 200 OK", "x") << close
                              << QByteArray("x");
    // A chunked body is stored decoded, without its markers; its end mark makes it whole.
    QTest::newRow("chunked") << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                    + chunked(body) << close << body;
    QTest::newRow("chunked with a length")
        << "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nTransfer-Encoding: chunked\r\n\r\n"
               + chunked(body) << close << body;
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
    Run run(downloader);
    QVERIFY(downloader.DownloadFile(m_server->url("/soft/setup.exe"), target()));

    QCOMPARE(run.errorTexts(), QStringList());
    QCOMPARE(run.complete.count(), 1);
    QCOMPARE(run.events.count(), 1);
    QCOMPARE(run.events.at(0).at(0).toString(), QStringLiteral("Getting file information"));
    QCOMPARE(run.percents().last(), QStringLiteral("100"));
    QVERIFY(downloader.wroteFile());
    QCOMPARE(readAll(target()), body);
    // Nothing but the file itself is left in the folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"setup.exe"});
    QCOMPARE(m_server->requests().size(), 1);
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
    QTest::newRow("status line without code") << QByteArray("HTTP/1.0 \r\n\r\n") << close
                                               << "Error: *";
    QTest::newRow("two lengths")
        << "HTTP/1.1 200 OK\r\nContent-Length: 3000\r\nContent-Length: 2000\r\n\r\n" + body
        << close << "Error: *";
    QTest::newRow("length not a number")
        << "HTTP/1.1 200 OK\r\nContent-Length: 3k\r\n\r\n" + body << close << "Error: *";
    QTest::newRow("negative length")
        << "HTTP/1.1 200 OK\r\nContent-Length: -3000\r\n\r\n" + body << close << "Error: *";
    QTest::newRow("length beyond 32 bits")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 4294967296\r\n\r\nabc") << close
        << "Error: Overflow occurred.";
    const QString headersTooLong =
        QStringLiteral("Error: The server's response headers are too long occurred.");
    QTest::newRow("endless header line")
        << "HTTP/1.1 200 OK\r\nX-Padding: " + QByteArray(4 * 1024 * 1024, 'a') << close
        << headersTooLong;
    QByteArray manyHeaders = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; i < 20000; ++i)
        manyHeaders += "X-H: v\r\n";
    QTest::newRow("endless header block") << manyHeaders << stall << headersTooLong;
    QByteArray continueFlood;
    while (continueFlood.size() < 1024 * 1024)
        continueFlood += "HTTP/1.1 100 Continue\r\n\r\n";
    QTest::newRow("100 Continue flood")
        << continueFlood + LocalHttpServer::response("HTTP/1.1 200 OK", body) << close
        << headersTooLong;
    QTest::newRow("body cut short, reset")
        << "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + body << reset << cutShort;
    QTest::newRow("body cut short, closed")
        << "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + body << close << cutShort;
    QTest::newRow("chunked, cut before its end mark")
        << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nbb8\r\n" + body << close
        << cutShort;
    QTest::newRow("chunked, longer than its length")
        << "HTTP/1.1 200 OK\r\nContent-Length: 2000\r\nTransfer-Encoding: chunked\r\n\r\n"
               + chunked(body)
        << close << cutShort;
    QTest::newRow("stall mid-body")
        << "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + body << stall
        << "Error: Connection timed out occurred.";
    // A body without length or end mark: a cut would look like its end.
    QTest::newRow("no length, closed") << "HTTP/1.0 200 OK\r\n\r\n" + body << close
                                       << lengthUnknown;
    QTest::newRow("no length, reset") << "HTTP/1.0 200 OK\r\n\r\n" + body << reset
                                      << lengthUnknown;
}

void FileDownloaderTest::hostileAnswers()
{
    QFETCH(QByteArray, response);
    QFETCH(int, ending);
    QFETCH(QString, error);
    m_server->answer(response, LocalHttpServer::Ending(ending));
    writeFile(target(), "an older setup");
    const QString url = m_server->url("/soft/setup.exe");
    error.replace(QStringLiteral("URL"), url);

    FileDownloader downloader;
    downloader.setInactivityLimit(500);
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
    QTest::newRow("no listener") << "http://127.0.0.1:PORT/setup.exe" << "Error: *";
    QTest::newRow("malformed") << "http//setup.exe" << "Error: *";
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
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        freePort = probe.serverPort();
    }
    url.replace(QStringLiteral("PORT"), QString::number(freePort));
    url.replace(QStringLiteral("SERVER/"), m_server->url(QStringLiteral("/")));
    writeFile(target(), "an older setup");

    FileDownloader downloader;
    downloader.setInactivityLimit(300);
    Run run(downloader);
    QVERIFY(!downloader.DownloadFile(url, target()));
    QCOMPARE(run.errorTexts().size(), 1);
    QVERIFY2(errorMatches(run.errorTexts().first(), error), qPrintable(run.errorTexts().first()));
    QCOMPARE(run.complete.count(), 0);
    QCOMPARE(readAll(target()), QByteArray("an older setup"));
}

void FileDownloaderTest::publishedChecksum_data()
{
    QTest::addColumn<QByteArray>("fileStatus");
    QTest::addColumn<QByteArray>("checksumAnswer");
    QTest::addColumn<QString>("error");
    const QByteArray body = patternBody(7000);
    const QByteArray digest = QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
    const QByteArray other = QCryptographicHash::hash("other", QCryptographicHash::Sha256).toHex();
    const auto ok = [](const QByteArray& text) {
        return LocalHttpServer::response("HTTP/1.1 200 OK", text);
    };
    const QByteArray fileOk = "HTTP/1.1 200 OK";
    QTest::newRow("match") << fileOk << ok(digest + "  setup.exe\n") << QString();
    QTest::newRow("none published")
        << fileOk << LocalHttpServer::response("HTTP/1.1 404 Not Found", "no") << QString();
    QTest::newRow("mismatch") << fileOk << ok(other + "  setup.exe\n")
                              << UpdaterTexts::checksumMismatch();
    QTest::newRow("unreadable") << fileOk << ok("<html>moved</html>")
                                << UpdaterTexts::checksumUnreadable();
    QTest::newRow("server error") << fileOk
                                  << LocalHttpServer::response("HTTP/1.1 503 Service Unavailable", digest)
                                  << UpdaterTexts::checksumUnreadable();
    // When the file itself fails, its own message is the one told.
    QTest::newRow("both refused") << QByteArray("HTTP/1.1 401 Unauthorized")
                                  << LocalHttpServer::response("HTTP/1.1 401 Unauthorized", "no")
                                  << "Authorization failed!";
}

void FileDownloaderTest::publishedChecksum()
{
    QFETCH(QByteArray, fileStatus);
    QFETCH(QByteArray, checksumAnswer);
    QFETCH(QString, error);
    const QByteArray body = patternBody(7000);
    m_server->answer(LocalHttpServer::response(fileStatus, body));
    m_server->answerPath("/soft/setup.exe.sha256", checksumAnswer);
    writeFile(target(), "an older setup");

    FileDownloader downloader;
    downloader.setChecksumUrl(m_server->url("/soft/setup.exe.sha256"));
    Run run(downloader);
    const bool done = downloader.DownloadFile(m_server->url("/soft/setup.exe"), target());

    QVERIFY(m_server->requests().first().startsWith("GET /soft/setup.exe.sha256 "));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"setup.exe"});
    if (error.isEmpty()) {
        QVERIFY(done);
        QCOMPARE(run.complete.count(), 1);
        QCOMPARE(readAll(target()), body);
    } else {
        QVERIFY(!done);
        QCOMPARE(run.errorTexts(), QStringList{error});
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
    m_server->answerPath("/old/setup.exe", "HTTP/1.1 302 Found\r\nLocation: /new/setup.exe\r\n"
                                           "Content-Length: 0\r\n\r\n");
    m_server->answer(LocalHttpServer::response("HTTP/1.1 200 OK", body));
    FileDownloader downloader;
    Run run(downloader);
    QVERIFY(downloader.DownloadFile(m_server->url("/old/setup.exe"), target()));
    QCOMPARE(readAll(target()), body);
    QCOMPARE(m_server->requests().size(), 2);
    QVERIFY(m_server->requests().at(1).startsWith("GET /new/setup.exe "));
}

void FileDownloaderTest::sendsCredentials()
{
    m_server->answer(LocalHttpServer::response("HTTP/1.1 200 OK", "MZ"));
    FileDownloader downloader;
    QVERIFY(downloader.DownloadFile(m_server->url("/setup.exe"), target(), "ali", "p:ss"));
    QVERIFY(m_server->requests().first().contains(
        "\r\nAuthorization: Basic " + QByteArray("ali:p:ss").toBase64() + "\r\n"));
    // Without a user name no credentials are sent.
    QVERIFY(downloader.DownloadFile(m_server->url("/setup.exe"), target()));
    QVERIFY(!m_server->requests().last().contains("Authorization"));
}

void FileDownloaderTest::goesThroughHttpProxy()
{
    // The local server plays the proxy: it is asked for the whole address.
    const QByteArray body = patternBody(2000);
    m_server->answer(LocalHttpServer::response("HTTP/1.1 200 OK", body));
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", m_server->port(), "u", "pw"));
    FileDownloader downloader;
    const bool done = downloader.DownloadFile("http://vendor.invalid/Soft/setup.exe", target());
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(done);
    QCOMPARE(readAll(target()), body);
    const QByteArray request = m_server->requests().value(0);
    QVERIFY2(request.startsWith("GET http://vendor.invalid/Soft/setup.exe HTTP/1.1\r\n"),
             request.constData());
    QVERIFY(request.contains("\r\nHost: vendor.invalid\r\n"));
    QVERIFY(request.contains("\r\nProxy-Authorization: Basic " + QByteArray("u:pw").toBase64()));
}

void FileDownloaderTest::zeroLengthLeavesFileAlone()
{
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
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("a"))));
    }
}

void FileDownloaderTest::notEnoughSpace()
{
    m_server->answer(LocalHttpServer::response("HTTP/1.1 200 OK", patternBody(3000)));
    FileDownloader downloader;
    QStringList asked;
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
        QCOMPARE(asked, QStringList{m_dir->filePath(QStringLiteral("new"))});
    }
    free = 3000; // equal space is enough
    Run run(downloader);
    QVERIFY(downloader.DownloadFile(m_server->url("/setup.exe"), path));
    QCOMPARE(run.complete.count(), 1);
}

void FileDownloaderTest::cancelDuringTransfer()
{
    // Part of the body, then the server goes quiet: only the cancel can end the call.
    m_server->answer("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + patternBody(4096),
                     LocalHttpServer::Ending::StayOpen);
    writeFile(target(), "an older setup");
    FileDownloader downloader;
    Run run(downloader);
    connect(&downloader, &FileDownloader::DownloadProgress, &downloader,
            [&downloader] { downloader.Cancel(); });
    QVERIFY(!downloader.DownloadFile(m_server->url("/setup.exe"), target()));
    QVERIFY(run.progress.count() >= 1);
    QCOMPARE(run.errorTexts(), QStringList());
    QCOMPARE(run.complete.count(), 0);
    // The part received is dropped; the older file stays.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"setup.exe"});
    QCOMPARE(readAll(target()), QByteArray("an older setup"));
}

void FileDownloaderTest::cancelWhileWaiting_data()
{
    QTest::addColumn<bool>("checksumFirst");
    QTest::newRow("waiting for the file") << false;
    QTest::newRow("waiting for the checksum") << true;
}

void FileDownloaderTest::cancelWhileWaiting()
{
    QFETCH(bool, checksumFirst);
    // The server accepts the request and never answers.
    m_server->answer(QByteArray(), LocalHttpServer::Ending::StayOpen);
    FileDownloader downloader;
    if (checksumFirst)
        downloader.setChecksumUrl(m_server->url("/setup.exe.sha256"));
    Run run(downloader);
    QTimer::singleShot(200, &downloader, [&downloader] { downloader.Cancel(); });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!downloader.DownloadFile(m_server->url("/setup.exe"), target()));
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(run.errorTexts(), QStringList());
    QCOMPARE(run.complete.count(), 0);
    QVERIFY(!QFile::exists(target()));
}

QTEST_MAIN(FileDownloaderTest)
#include "test_file_downloader.moc"
