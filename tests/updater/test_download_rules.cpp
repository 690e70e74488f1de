/*
 * Table-driven checks of the updater's pure rules, with no network and no event loop. They cover
 * how an HTTP status becomes an error text, how Content-Length values are read, how a failed write
 * is worded, how progress rounds to a percent, and which file name an address yields. Each test
 * fetches one row and compares one function's result with the expected text or number.
 */
#include "DownloadRules.h"
#include "UpdaterTexts.h"
#include "UpdaterUrls.h"

#include <cerrno>

#include <QtTest>

class DownloadRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void responseError_data();
    void responseError();
    void announcedLength_data();
    void announcedLength();
    void shortWriteText_data();
    void shortWriteText();
    void progressPercent_data();
    void progressPercent();
    void getFileName_data();
    void getFileName();
    void builtInUrlNamesTheSetup();
};

void DownloadRulesTest::responseError_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("statusLine");
    QTest::addColumn<QString>("error");
    // Statuses without a text of their own give this prefix, two carriage returns, and the status
    // line with its line feed dropped, e.g. "HTTP/1.1 500 Internal Server Error\r".
    const QString response = UpdaterTexts::serverResponse() + "\r\r";
    QTest::newRow("200") << 200 << "HTTP/1.1 200 OK\r\n" << QString();
    // The whole file is asked for: a part of it is never taken for the file.
    QTest::newRow("206") << 206 << "HTTP/1.1 206 Partial Content\r\n"
                         << response + "HTTP/1.1 206 Partial Content\r";
    // 204 and 401 have fixed texts; 404 names the address in quotes.
    QTest::newRow("204") << 204 << "HTTP/1.1 204 No Content\r\n" << "Nothing to download!";
    QTest::newRow("401") << 401 << "HTTP/1.1 401 Unauthorized\r\n" << "Authorization failed!";
    QTest::newRow("404") << 404 << "HTTP/1.1 404 Not Found\r\n"
                         << "The file, \"http://host/a/setup.exe\" was not found!";
    // A status line without a code counts as no connection, while an empty status line is shown as
    // <nothing>.
    QTest::newRow("no code") << 0 << "HTTP/1.0 \r\n" << "Cannot establish connection.";
    QTest::newRow("500") << 500 << "HTTP/1.1 500 Internal Server Error\r\n"
                         << response + "HTTP/1.1 500 Internal Server Error\r";
    QTest::newRow("HTTP/2 503") << 503 << "HTTP/2 503 \r\n" << response + "HTTP/2 503 \r";
    QTest::newRow("nothing") << 0 << "" << response + "<nothing>";
}

void DownloadRulesTest::responseError()
{
    QFETCH(int, status);
    QFETCH(QString, statusLine);
    QFETCH(QString, error);
    QCOMPARE(DownloadRules::responseError(status, statusLine,
                                          QStringLiteral("http://host/a/setup.exe")),
             error);
}

void DownloadRulesTest::announcedLength_data()
{
    QTest::addColumn<QByteArrayList>("values");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QString>("error");
    QTest::newRow("plain") << QByteArrayList{"1234"} << qint64(1234) << QString();
    // Repeated headers are accepted only when every value is the same.
    QTest::newRow("repeated alike") << QByteArrayList{"1234", "1234"} << qint64(1234) << QString();
    // No header means an unknown length: -1 with no error.
    QTest::newRow("absent") << QByteArrayList{} << qint64(-1) << QString();
    QTest::newRow("zero") << QByteArrayList{"0"} << qint64(0) << QString();
    // 2147483647 is the largest length accepted; one more is already an overflow.
    QTest::newRow("largest") << QByteArrayList{"2147483647"} << qint64(2147483647) << QString();
    const QString twoLengths = "Error: Two different lengths announced occurred.";
    const QString notNumber = "Error: Length announced is not a number occurred.";
    const QString negative = "Error: Negative length announced occurred.";
    const QString overflow = "Error: Overflow occurred.";
    QTest::newRow("two lengths") << QByteArrayList{"1234", "99"} << qint64(-1) << twoLengths;
    QTest::newRow("not a number") << QByteArrayList{"abc"} << qint64(-1) << notNumber;
    // Only plain digits count: a blank inside or an empty value is not a number, while a leading
    // minus gets its own text.
    QTest::newRow("blank inside") << QByteArrayList{"12 34"} << qint64(-1) << notNumber;
    QTest::newRow("empty value") << QByteArrayList{""} << qint64(-1) << notNumber;
    QTest::newRow("negative") << QByteArrayList{"-5"} << qint64(-1) << negative;
    QTest::newRow("too large") << QByteArrayList{"2147483648"} << qint64(-1) << overflow;
    QTest::newRow("far too large") << QByteArrayList{"99999999999999999999999"} << qint64(-1)
                                   << overflow;
}

void DownloadRulesTest::announcedLength()
{
    QFETCH(QByteArrayList, values);
    QFETCH(qint64, length);
    QFETCH(QString, error);
    const DownloadRules::Length read = DownloadRules::announcedLength(values);
    QCOMPARE(read.error, error);
    // On an error only the text is compared; the byte count is not checked then.
    if (error.isEmpty())
        QCOMPARE(read.bytes, length);
}

void DownloadRulesTest::shortWriteText_data()
{
    QTest::addColumn<int>("systemError");
    QTest::addColumn<QString>("text");
    const QString cannotWrite = QStringLiteral("Cannot write file to disk.\r\r");
    // A full disk is named as such, never as "Error 0".
    QTest::newRow("disk full") << ENOSPC << UpdaterTexts::notEnoughSpace();
    // A used-up quota is worded like a full disk.
    QTest::newRow("quota used up") << EDQUOT << UpdaterTexts::notEnoughSpace();
    QTest::newRow("other cause")
        << EIO << cannotWrite + "Error " + QString::number(EIO) + ": " + qt_error_string(EIO);
    // With no system code, the text passed in by the caller follows the first line.
    QTest::newRow("no code") << 0 << cannotWrite + "Qt's own words";
}

void DownloadRulesTest::shortWriteText()
{
    QFETCH(int, systemError);
    QFETCH(QString, text);
    QCOMPARE(DownloadRules::shortWriteText(systemError, QStringLiteral("Qt's own words")), text);
}

void DownloadRulesTest::progressPercent_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<int>("percent");
    // Halves round to the even neighbour: 1/8 = 12.5 gives 12, 27/200 = 13.5 gives 14, 3/8 = 37.5
    // gives 38.
    QTest::newRow("1 of 8") << qint64(1) << qint64(8) << 12;
    QTest::newRow("27 of 200") << qint64(27) << qint64(200) << 14;
    QTest::newRow("3 of 8") << qint64(3) << qint64(8) << 38;
    QTest::newRow("none") << qint64(0) << qint64(5) << 0;
    QTest::newRow("all of 100 MB") << qint64(104857600) << qint64(104857600) << 100;
    // 2147483646 of 2147483647 is just under the whole and still rounds to 100.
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
    QTest::newRow("secure") << "https://h.example/a/setup.exe" << "setup.exe";
    QTest::newRow("secure, capitals") << "HTTPS://h.example/a/setup.exe" << "";
    QTest::newRow("other scheme") << "ftp://h.example/a/setup.exe" << "";
    QTest::newRow("secure scheme only") << "https://" << "";
    // The name is the text after the last slash, and it must hold a dot that is not its last
    // character.
    QTest::newRow("ends in slash") << "http://h.example/a/" << "";
    QTest::newRow("no dot") << "http://h.example/a/setup" << "";
    QTest::newRow("dot last") << "http://h.example/a/setup." << "";
    QTest::newRow("dot first") << "http://h.example/a/.x" << ".x";
    QTest::newRow("scheme only") << "http://" << "";
    // Without a scheme even a single character gives no name.
    QTest::newRow("one character") << "h" << "";
    QTest::newRow("empty") << "" << "";
    // With no slash after the scheme, the host itself is returned.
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
    // The built-in setup address must end in the setup program's path, and GetFileName must take
    // setupProgram() from it.
    QVERIFY(UpdaterUrls::setupUrl().endsWith(QStringLiteral("/Soft/Korvelind/setup-Korvelind.exe")));
    QCOMPARE(UpdaterUrls::GetFileName(UpdaterUrls::setupUrl()), UpdaterUrls::setupProgram());
}

QTEST_APPLESS_MAIN(DownloadRulesTest)
#include "test_download_rules.moc"
