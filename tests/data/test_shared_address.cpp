// The shared database's address as the settings page builds it: a libpq URI that libpq reads
// back into the same parts, whatever characters the parts hold.
#include "SharedDatabaseAddress.h"

#include <QTest>

class SharedAddressTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs the five parts typed on the settings page with the exact URI expected for
    // them. An empty port or sslMode is left out of the URI entirely.
    void uriReadsBackAsTyped_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("sslMode");
        QTest::addColumn<QString>("uri");
        // With no port and no sslMode, the URI has no ":port" after the host and no "?sslmode="
        // query.
        QTest::newRow("plain") << "clinic-server" << "" << "korvelind" << "korvelind" << ""
                               << "postgresql://korvelind@clinic-server/korvelind";
        QTest::newRow("port and verified TLS")
            << "db.clinic.example" << "5433" << "korvelind" << "reception" << "verify-full"
            << "postgresql://reception@db.clinic.example:5433/korvelind?sslmode=verify-full";
        // Characters that end a part of a URI stay inside their part.
        QTest::newRow("user with @ and :") << "clinic-server" << "" << "korvelind"
                                           << "room@2:b" << "" << "postgresql://room%402%3Ab@clinic-server/korvelind";
        // The blank becomes %20, and /, ? and # are percent-encoded, so the database part is not
        // cut short at a path, query or fragment mark.
        QTest::newRow("database with / ? # and a blank")
            << "clinic-server" << "" << "clinic db/2?#x" << "korvelind" << ""
            << "postgresql://korvelind@clinic-server/clinic%20db%2F2%3F%23x";
        // The non-ASCII name is written as its UTF-8 bytes, each byte percent-encoded.
        QTest::newRow("Persian database name") << "clinic-server" << "" << "کلينيک" << "u" << ""
                                               << "postgresql://u@clinic-server/%DA%A9%D9%84%D9%8A%D9%86%D9%8A%DA%A9";
        // The IPv6 host is wrapped in brackets so its colons are not taken for the separator
        // before the port.
        QTest::newRow("IPv6 address") << "fe80::1" << "5432" << "korvelind" << "u" << ""
                                       << "postgresql://u@[fe80::1]:5432/korvelind";
        // A host that starts with a slash is a socket folder for libpq. Its slashes are encoded so
        // the whole folder stays in the host part.
        QTest::newRow("socket folder") << "/run/postgresql" << "" << "korvelind" << "u" << ""
                                       << "postgresql://u@%2Frun%2Fpostgresql/korvelind";
    }
    // Checks both directions: uri() must give the exact text expected, and reading that text back
    // with fromConnection must give the same five parts.
    void uriReadsBackAsTyped()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, sslMode);
        QFETCH(QString, uri);
        const SharedDatabaseAddress address{host, port, database, user, sslMode};
        QCOMPARE(address.uri(), uri);

        // The error starts out non-empty, so the check below proves that fromConnection clears it
        // on success rather than leaving it as it was.
        QString error = QStringLiteral("not cleared");
        const SharedDatabaseAddress back = SharedDatabaseAddress::fromConnection(address.uri(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(back.host, host);
        QCOMPARE(back.port, port);
        QCOMPARE(back.database, database);
        QCOMPARE(back.user, user);
        QCOMPARE(back.sslMode, sslMode);
    }

    // fromConnection also takes libpq's keyword=value form. Here a single-quoted value carries a
    // blank, and the dbname keyword fills the database part.
    void keyValueStringsAreReadToo()
    {
        QString error;
        const SharedDatabaseAddress address = SharedDatabaseAddress::fromConnection(
            QStringLiteral("host=clinic-server port=5433 dbname='clinic db' user=reception "
                           "sslmode=verify-full"),
            &error);
        QVERIFY(error.isEmpty());
        QCOMPARE(address.host, QStringLiteral("clinic-server"));
        QCOMPARE(address.port, QStringLiteral("5433"));
        QCOMPARE(address.database, QStringLiteral("clinic db"));
        QCOMPARE(address.user, QStringLiteral("reception"));
        QCOMPARE(address.sslMode, QStringLiteral("verify-full"));
    }

    // One input has an option libpq does not know, and the other has an unclosed quote. Only the
    // start of the message is fixed; whatever follows it is not checked.
    void anUnreadableStringIsRefusedInPersian()
    {
        for (const QString& wrong : {QStringLiteral("postgresql://u@host/db?nosuchoption=1"),
                                     QStringLiteral("host=clinic-server dbname='unclosed")}) {
            QString error;
            SharedDatabaseAddress::fromConnection(wrong, &error);
            QVERIFY2(error.startsWith(QStringLiteral("نشاني پايگاه داده مشترک درست نوشته نشده است")),
                     qPrintable(error));
        }
    }

    // Each row leaves out one of the three required parts. The complete row expects an empty text,
    // meaning nothing is missing.
    void missingPartsAreNamed_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("missing");
        // A host of blanks only counts as missing, so blanks are not accepted as a server name.
        QTest::newRow("server") << "  " << "korvelind" << "u" << "نام سرور را وارد کنيد.";
        QTest::newRow("database") << "clinic-server" << "" << "u" << "نام پايگاه داده را وارد کنيد.";
        QTest::newRow("user") << "clinic-server" << "korvelind" << "" << "نام کاربر را وارد کنيد.";
        QTest::newRow("complete") << "clinic-server" << "korvelind" << "u" << "";
    }
    void missingPartsAreNamed()
    {
        QFETCH(QString, host);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, missing);
        // Port and sslMode are left empty because missing() is checked here only for host,
        // database and user. The extra parentheses keep the braces' commas from splitting the
        // QCOMPARE macro's arguments.
        QCOMPARE((SharedDatabaseAddress{host, {}, database, user, {}}.missing()), missing);
    }
};

QTEST_GUILESS_MAIN(SharedAddressTest)
#include "test_shared_address.moc"
