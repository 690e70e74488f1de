#include "DownloadRules.h"
#include "UpdaterTexts.h"
#include "UpdaterUrls.h"

#include <QtTest>

class DownloadRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void responseError_data();
    void responseError();
    void announcedLength_data();
    void announcedLength();
    void progressPercent_data();
    void progressPercent();
    void getFileName_data();
    void getFileName();
    void builtInUrlNamesTheSetup();
};

void DownloadRulesTest::responseError_data()
{
    QTest::addColumn<QString>("headers");
    QTest::addColumn<QString>("error");
    const QString url = QStringLiteral("http://host/a/setup.exe");
    const QString response = UpdaterTexts::serverResponse() + "\r\r";
    QTest::newRow("200") << "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n" << QString();
    QTest::newRow("206") << "HTTP/1.1 206 Partial Content\r\n\r\n" << QString();
    QTest::newRow("204") << "HTTP/1.1 204 No Content\r\n\r\n" << "Nothing to download!";
    QTest::newRow("401") << "HTTP/1.1 401 Unauthorized\r\n\r\n" << "Authorization failed!";
    QTest::newRow("404") << "HTTP/1.1 404 Not Found\r\n\r\n"
                         << "The file, \"http://host/a/setup.exe\" was not found!";
    QTest::newRow("no code") << "HTTP/1.0 \r\n" << "Cannot establish connection.";
    QTest::newRow("500 with more lines")
        << "HTTP/1.1 500 Internal Server Error\r\nServer: x\r\nX-A: b\r\n\r\n"
        << response + "HTTP/1.1 500 Internal Server Error\r";
    QTest::newRow("redirect") << "HTTP/1.1 302 Found\r\nLocation: /b\r\n\r\n"
                              << response + "HTTP/1.1 302 Found\r";
    QTest::newRow("empty") << "" << response + "<nothing>";
    QTest::newRow("no CR") << "garbage" << response + "<nothing>";
}

void DownloadRulesTest::responseError()
{
    QFETCH(QString, headers);
    QFETCH(QString, error);
    QCOMPARE(DownloadRules::responseError(headers, QStringLiteral("http://host/a/setup.exe")),
             error);
}

void DownloadRulesTest::announcedLength_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<bool>("fits");
    QTest::newRow("plain") << "1234" << qint64(1234) << true;
    QTest::newRow("blanks") << " 12 34 " << qint64(1234) << true;
    QTest::newRow("absent") << "" << qint64(0) << true;
    QTest::newRow("not a number") << "abc" << qint64(0) << true;
    QTest::newRow("largest") << "2147483647" << qint64(2147483647) << true;
    QTest::newRow("too large") << "2147483648" << qint64(0) << false;
    QTest::newRow("far too large") << "99999999999999999999999" << qint64(0) << false;
}

void DownloadRulesTest::announcedLength()
{
    QFETCH(QString, value);
    QFETCH(qint64, length);
    QFETCH(bool, fits);
    bool itFits = !fits;
    QCOMPARE(DownloadRules::announcedLength(value, &itFits), length);
    QCOMPARE(itFits, fits);
}

void DownloadRulesTest::progressPercent_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<int>("percent");
    QTest::newRow("1 of 8") << qint64(1) << qint64(8) << 12;
    QTest::newRow("27 of 200") << qint64(27) << qint64(200) << 14;
    QTest::newRow("3 of 8") << qint64(3) << qint64(8) << 38;
    QTest::newRow("none") << qint64(0) << qint64(5) << 0;
    QTest::newRow("all of 100 MB") << qint64(104857600) << qint64(104857600) << 100;
    QTest::newRow("1 below 2 GB") << qint64(2147483646) << qint64(2147483647) << 100;
}

void DownloadRulesTest::progressPercent()
{
    QFETCH(qint64, received);
    QFETCH(qint64, announced);
    QFETCH(int, percent);
    QCOMPARE(DownloadRules::progressPercent(received, announced), percent);
}

void DownloadRulesTest::getFileName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::newRow("setup") << "http://h.example/Soft/Korvelind/setup-Korvelind.exe"
                           << "setup-Korvelind.exe";
    QTest::newRow("capital scheme") << "HTTP://h.example/a/setup.exe" << "";
    QTest::newRow("secure") << "https://h.example/a/setup.exe" << "";
    QTest::newRow("ends in slash") << "http://h.example/a/" << "";
    QTest::newRow("no dot") << "http://h.example/a/setup" << "";
    QTest::newRow("dot last") << "http://h.example/a/setup." << "";
    QTest::newRow("dot first") << "http://h.example/a/.x" << ".x";
    QTest::newRow("scheme only") << "http://" << "";
    QTest::newRow("one character") << "h" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("host only") << "http://h.example" << "h.example";
}

void DownloadRulesTest::getFileName()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    QCOMPARE(UpdaterUrls::GetFileName(url), name);
}

void DownloadRulesTest::builtInUrlNamesTheSetup()
{
    QVERIFY(UpdaterUrls::setupUrl().startsWith(QStringLiteral("http://")));
    QVERIFY(UpdaterUrls::setupUrl().endsWith(QStringLiteral("/Soft/Korvelind/setup-Korvelind.exe")));
    QCOMPARE(UpdaterUrls::GetFileName(UpdaterUrls::setupUrl()), UpdaterTexts::setupProgram());
}

QTEST_APPLESS_MAIN(DownloadRulesTest)
#include "test_download_rules.moc"
