// The vendor host comes from the environment when set there, otherwise from the build.
#include "VendorHost.h"

#include <QTest>

class TestVendorHost : public QObject
{
    Q_OBJECT

private slots:
    void chooses_data()
    {
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("expected");
        // The built-in host is taken from choose with empty input, so the rows need not spell it
        // out.
        const QString builtIn = VendorHost::choose(QString());
        QTest::newRow("unset") << QString() << builtIn;
        // A value of only spaces counts as unset and falls back to the built-in host.
        QTest::newRow("blank") << QStringLiteral("  ") << builtIn;
        QTest::newRow("local mirror") << QStringLiteral("http://127.0.0.1:8123")
                                      << QStringLiteral("http://127.0.0.1:8123");
        // Both trailing slashes are removed, not just one.
        QTest::newRow("trailing slashes") << QStringLiteral("http://mirror.lan//")
                                          << QStringLiteral("http://mirror.lan");
    }

    void chooses()
    {
        QFETCH(QString, environment);
        QFETCH(QString, expected);
        QCOMPARE(VendorHost::choose(environment), expected);
    }

    void builtInHostIsAnHttpAddress()
    {
        const QString builtIn = VendorHost::choose(QString());
        QVERIFY(builtIn.startsWith(QStringLiteral("http")));
        QVERIFY(!builtIn.endsWith(QLatin1Char('/')));
    }

    void readsTheEnvironment()
    {
        // fromEnvironment reads this variable and trims it as choose does. Once the variable is
        // removed, it gives the built-in host again.
        qputenv("KORVELIND_VENDOR_HOST", "http://127.0.0.1:8124/");
        QCOMPARE(VendorHost::fromEnvironment(), QStringLiteral("http://127.0.0.1:8124"));
        qunsetenv("KORVELIND_VENDOR_HOST");
        QCOMPARE(VendorHost::fromEnvironment(), VendorHost::choose(QString()));
    }
};

QTEST_GUILESS_MAIN(TestVendorHost)
#include "test_vendorhost.moc"
