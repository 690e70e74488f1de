#include "FileDownloader.h"
#include "LocalHttpServer.h"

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
    void failures_data();
    void failures();
    void requestFailures_data();
    void requestFailures();
    void followsRedirect();
    void sendsCredentials();
    void goesThroughHttpProxy();
    void zeroLengthLeavesFileAlone();
    void progressPerPiece_data();
    void progressPerPiece();
    void folders();
    void notEnoughSpace();
    void cancelDuringTransfer();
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
    QTest::newRow("206") << LocalHttpServer::response("HTTP/1.1 206 Partial Content", body,
                                                      "Content-Range: bytes 0-4999/5000\r\n")
                         << close << body;
    // Without a length the body runs to the end of the response.
    QTest::newRow("one byte") << LocalHttpServer::response("HTTP/1.1 200 OK", "x") << close
                              << QByteArray("x");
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
    QVERIFY(m_server->requests().first().contains("\r\nRange: bytes=0-\r\n"));
}

void FileDownloaderTest::failures_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<int>("ending");
    QTest::addColumn<QString>("error");
    const auto close = int(LocalHttpServer::Ending::Close);
    const auto reset = int(LocalHttpServer::Ending::Reset);
    const QString serverSaid = QStringLiteral("The server returned the following response:\r\r");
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
    QTest::newRow("empty header block") << QByteArray() << close << serverSaid + "<nothing>";
    QTest::newRow("status line without code") << QByteArray("HTTP/1.0 \r\n") << close
                                               << "Cannot establish connection.";
    QTest::newRow("shorter than announced")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + patternBody(3000))
        << reset << "The connection with the server was reset.";
    // A body without length or end mark: a reset would look like its end.
    QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    chunked += "bb8\r\n" + patternBody(3000) + "\r\n0\r\n\r\n";
    const QString lengthUnknown = QStringLiteral(
        "The server sent the file without its length, so a complete download cannot be told "
        "from a broken one.");
    QTest::newRow("no length, closed")
        << QByteArray("HTTP/1.0 200 OK\r\n\r\n" + patternBody(3000)) << close << lengthUnknown;
    QTest::newRow("no length, reset")
        << QByteArray("HTTP/1.0 200 OK\r\n\r\n" + patternBody(3000)) << reset << lengthUnknown;
    QTest::newRow("no length, chunked") << chunked << close << lengthUnknown;
    QTest::newRow("length beyond 32 bits")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 4294967296\r\n\r\nabc") << close
        << "Error: Overflow occurred.";
}

void FileDownloaderTest::failures()
{
    QFETCH(QByteArray, response);
    QFETCH(int, ending);
    QFETCH(QString, error);
    m_server->answer(response, LocalHttpServer::Ending(ending));
    writeFile(target(), "an older setup");
    const QString url = m_server->url("/soft/setup.exe");
    error.replace(QStringLiteral("URL"), url);

    FileDownloader downloader;
    Run run(downloader);
    QVERIFY(!downloader.DownloadFile(url, target()));

    QCOMPARE(run.errorTexts(), QStringList{error});
    QCOMPARE(run.complete.count(), 0);
    // A failed download leaves no file, not even the older one.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
}

void FileDownloaderTest::requestFailures_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("error");
    QTest::newRow("no listener") << "http://127.0.0.1:PORT/setup.exe"
                                 << "Error: Connection refused occurred.";
    QTest::newRow("malformed") << "http//setup.exe"
                               << "Error: URL is malformed: http//setup.exe occurred.";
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
    downloader.transfer().setInactivityTimeout(300);
    Run run(downloader);
    QVERIFY(!downloader.DownloadFile(url, target()));
    QCOMPARE(run.errorTexts(), QStringList{error});
    QCOMPARE(run.complete.count(), 0);
    QVERIFY(!QFile::exists(target()));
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

void FileDownloaderTest::progressPerPiece_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("percents");
    // One event per 1024-byte piece, then one for the final empty read.
    QTest::newRow("2048") << 2048 << QStringList{"50", "100", "100"};
    QTest::newRow("3172") << 3172 << QStringList{"32", "65", "97", "100", "100"};
    // A last piece of a single byte ends the body without an empty read.
    QTest::newRow("1025") << 1025 << QStringList{"100", "100"};
    QTest::newRow("8") << 8 << QStringList{"100", "100"};
}

void FileDownloaderTest::progressPerPiece()
{
    QFETCH(int, size);
    QFETCH(QStringList, percents);
    m_server->answer(LocalHttpServer::response("HTTP/1.1 200 OK", patternBody(size)));
    FileDownloader downloader;
    Run run(downloader);
    QVERIFY(downloader.DownloadFile(m_server->url("/setup.exe"), target()));
    QCOMPARE(run.percents(), percents);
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
    QCOMPARE(run.progress.count(), 1);
    QCOMPARE(run.errorTexts(), QStringList());
    QCOMPARE(run.complete.count(), 0);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
}

void FileDownloaderTest::cancelWhileWaiting()
{
    // The server accepts the request and never answers.
    m_server->answer(QByteArray(), LocalHttpServer::Ending::StayOpen);
    FileDownloader downloader;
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
