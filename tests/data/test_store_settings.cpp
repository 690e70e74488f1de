// The store's clinic settings, question wordings and logo, on every back end: what is saved
// reads back and leaves the rest alone, data of release 2.2 reads as it was stored, and a
// write refused by the data's owner, its rights or its disk changes nothing and says why.
#include "Questionnaire.h"
#include "ShippedQuestions.h"
#include "Store.h"
#include "StoreBackends.h"

#include <QRandomGenerator>
#include <QTest>

#include <functional>

namespace {

using Kind = StoreError::Kind;

// The settings as one comparable text, so a failed comparison shows every field.
QString describe(const ClinicSettings& settings)
{
    // The two-argument arg fills %2 and %3 in one pass, so a name that itself contains "%3" is not
    // filled in a second time.
    return QStringLiteral("theme %1, name [%2], address [%3], logo %4, chart %5")
        .arg(settings.theme)
        .arg(settings.name, settings.address)
        .arg(settings.showLogo)
        .arg(settings.showChart);
}

// On a failure, the reason is logged and the settings value is returned anyway, so the caller's
// comparison shows the difference.
ClinicSettings read(Store& store)
{
    const Stored<ClinicSettings> settings = store.clinicSettings();
    if (settings.failed())
        qWarning("%s", qPrintable(settings.error.reason));
    return settings.value;
}

// Bytes of every value, zeros included, the size of a large logo.
QByteArray largeBytes(qsizetype size)
{
    // The fixed seed gives the same bytes on every run, so a failure repeats. bounded(256) covers
    // every byte value.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// The writes of the settings area, each changing something a fresh store holds.
struct Write
{
    // The name shows in failure messages and is used to skip the theme write on the postgres back
    // end.
    const char* name;
    // Returns the store's result so the caller can check its kind and reason.
    std::function<StoreError(Store&)> run;
};

// Built once. Each write differs from a fresh store: theme 9 against 1, logo shown, chart hidden,
// item 3's wording changed, and a 2048-byte logo.
const QList<Write>& writes()
{
    static const QList<Write> all = {
        {"theme", [](Store& s) { return s.saveTheme(9); }},
        {"clinic details", [](Store& s) { return s.saveClinicDetails("نام", "آدرس"); }},
        {"logo switch", [](Store& s) { return s.saveLogoSwitch(true); }},
        {"chart switch", [](Store& s) { return s.saveChartSwitch(false); }},
        {"wording", [](Store& s) { return s.saveQuestionWording(3, "متن تازه"); }},
        {"logo", [](Store& s) { return s.storeLogo(QByteArray(2048, 'x')); }},
    };
    return all;
}

} // namespace

class TestStoreSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { StoreBackends::addBackendRows(); }

    // A fresh store holds theme 1, an empty name and address, the logo hidden and the chart shown,
    // the shipped wordings and no logo. prepareLogo must still succeed with no logo stored.
    void freshStoreHoldsTheShippedSettings()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        QCOMPARE(describe(read(store)), describe(ClinicSettings{1, {}, {}, false, true}));
        const Stored<QStringList> wordings = store.questionWordings();
        QVERIFY(!wordings.failed());
        QCOMPARE(wordings.value, shippedQuestionWordings());
        QCOMPARE(wordings.value.size(), Questionnaire::itemCount);
        const Stored<QByteArray> logo = store.logo();
        QVERIFY(!logo.failed());
        QVERIFY(logo.value.isEmpty());
        QVERIFY(!store.prepareLogo().failed());
    }

    // Each save changes its own setting and no other, and stays on the next read.
    void eachSettingIsSavedAlone_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<ClinicSettings>("expected");
        QTest::newRow("theme") << "theme" << ClinicSettings{11, {}, {}, false, true};
        // Leading and trailing blanks, quotes and a line break must all come back exactly as
        // saved.
        QTest::newRow("clinic details")
            << "clinic details"
            << ClinicSettings{1, QStringLiteral(" کلينيک 'آرامش' "), QStringLiteral("تهران،\nخيابان دوم"),
                              false, true};
        QTest::newRow("logo switch") << "logo switch" << ClinicSettings{1, {}, {}, true, true};
        QTest::newRow("chart switch") << "chart switch" << ClinicSettings{1, {}, {}, false, false};
        // Turning the switch off and then on again must leave it on.
        QTest::newRow("chart switch on again")
            << "chart switch on again" << ClinicSettings{1, {}, {}, false, true};
        // Saving theme 7 and then 4 must read back as 4: the last save wins.
        QTest::newRow("all, then the theme")
            << "all" << ClinicSettings{4, QStringLiteral("مرکز"), QStringLiteral("قم"), true, false};
    }

    void eachSettingIsSavedAlone()
    {
        QFETCH_GLOBAL(QString, backend);
        QFETCH(QString, change);
        QFETCH(ClinicSettings, expected);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        QList<StoreError> results;
        // Each row runs only its own saves. Every result is kept so that a failed save's reason is
        // shown.
        if (change == "theme")
            results << store.saveTheme(expected.theme);
        if (change == "clinic details")
            results << store.saveClinicDetails(expected.name, expected.address);
        if (change == "logo switch")
            results << store.saveLogoSwitch(true);
        if (change == "chart switch")
            results << store.saveChartSwitch(false);
        if (change == "chart switch on again")
            results << store.saveChartSwitch(false) << store.saveChartSwitch(true);
        if (change == "all")
            results << store.saveChartSwitch(false) << store.saveLogoSwitch(true)
                    << store.saveClinicDetails(expected.name, expected.address)
                    << store.saveTheme(7) << store.saveTheme(expected.theme);
        for (const StoreError& result : std::as_const(results))
            QVERIFY2(!result.failed(), qPrintable(result.reason));
        QCOMPARE(describe(read(store)), describe(expected));
        // The wordings live apart from the settings.
        QCOMPARE(store.questionWordings().value, shippedQuestionWordings());
    }

    // Question numbers start at 1, so question 1's wording sits at index 0 and the last question's
    // at itemCount - 1.
    void wordingsAreSavedByTheirNumber()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        QStringList expected = shippedQuestionWordings();
        const QString first = QStringLiteral("آيا ازدواج با عشق آغاز مي شود؟");
        const QString last = QStringLiteral("سوال آخر با 'نقل قول'\nو دو سطر");
        QVERIFY(!store.saveQuestionWording(1, first).failed());
        QVERIFY(!store.saveQuestionWording(Questionnaire::itemCount, last).failed());
        expected[0] = first;
        expected[Questionnaire::itemCount - 1] = last;
        QCOMPARE(store.questionWordings().value, expected);

        // A number no question has stores nothing.
        for (const int item : {0, -1, Questionnaire::itemCount + 1})
            QCOMPARE(store.saveQuestionWording(item, QStringLiteral("بی جا")).kind, Kind::NotFound);
        QCOMPARE(store.questionWordings().value, expected);
        // ClinicSettings{} is compared here as a fresh store's settings, so its defaults must
        // equal the settings checked in freshStoreHoldsTheShippedSettings.
        QCOMPARE(describe(read(store)), describe(ClinicSettings{}));
    }

    // The logo is kept byte for byte, however large; a second store replaces the first.
    void logoRoundTrip()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        // A 5 MiB logo of random bytes.
        const QByteArray large = largeBytes(5 * 1024 * 1024);
        QVERIFY(!store.storeLogo(large).failed());
        QCOMPARE(store.logo().value, large);
        // The explicit length keeps the zero byte and the byte after it, which a text literal
        // would otherwise stop at.
        const QByteArray small("GIF89a\0\x01", 8);
        QVERIFY(!store.storeLogo(small).failed());
        QCOMPARE(store.logo().value, small);
        // Storing a logo leaves the clinic settings as a fresh store holds them.
        QCOMPARE(describe(read(store)), describe(ClinicSettings{}));
    }

    // Release 2.2 kept no chart switch: its data reads as it was stored, the chart on, and the
    // first store of the switch keeps everything else.
    void dataOfRelease22()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        // A back end whose fixture cannot load release 2.2 data skips this test.
        if (!fixture->useRelease22Data())
            QSKIP("this back end has no data of release 2.2");
        Store& store = fixture->store();
        // The settings that the release 2.2 data holds.
        const ClinicSettings stored{3, QStringLiteral("کلينيک مهر"),
                                    QStringLiteral("تهران، خيابان آزادي"), true, true};
        QCOMPARE(describe(read(store)), describe(stored));
        const QStringList wordings = store.questionWordings().value;
        QCOMPARE(wordings.size(), Questionnaire::itemCount);
        // In that data, question 5's wording was edited and question 6's was not.
        QVERIFY2(wordings.at(4).endsWith(QStringLiteral("(ويرايش شده)")), qPrintable(wordings.at(4)));
        QCOMPARE(wordings.at(5), shippedQuestionWordings().at(5));
        QCOMPARE(store.logo().value.left(6), QByteArray("GIF89a"));

        // Storing the chart switch must leave the theme, name, address and logo switch as they
        // were stored.
        QVERIFY(!store.saveChartSwitch(false).failed());
        ClinicSettings changed = stored;
        changed.showChart = false;
        QCOMPARE(describe(read(store)), describe(changed));
        QVERIFY(!store.saveLogoSwitch(false).failed());
        QVERIFY(!store.saveChartSwitch(true).failed());
        changed.showLogo = false;
        changed.showChart = true;
        QCOMPARE(describe(read(store)), describe(changed));
    }

    // A write the data refuses changes nothing, says why, and works once the fault is gone.
    void refusedWritesChangeNothing_data()
    {
        QTest::addColumn<QString>("fault");
        // The kind is kept as an int so the column needs no metatype for the enum.
        QTest::addColumn<int>("kind");
        QTest::newRow("busy") << "busy" << int(Kind::Busy);
        QTest::newRow("read-only") << "read-only" << int(Kind::ReadOnly);
        QTest::newRow("full disk") << "full disk" << int(Kind::DiskFull);
    }

    void refusedWritesChangeNothing()
    {
        QFETCH_GLOBAL(QString, backend);
        QFETCH(QString, fault);
        QFETCH(int, kind);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        const QByteArray logo("old logo");
        QVERIFY(!store.storeLogo(logo).failed());
        const ClinicSettings before = read(store);
        const QStringList wordingsBefore = store.questionWordings().value;

        // The fixture arranges the fault. A false result means this back end cannot arrange it
        // here, so the test is skipped.
        const bool arranged = fault == "busy"        ? fixture->holdDataElsewhere()
                              : fault == "read-only" ? fixture->makeDataReadOnly()
                                                     : fixture->fillDisk();
        if (!arranged)
            QSKIP("this fault cannot be arranged here");
        for (const Write& write : writes()) {
            // On a shared database the theme is the seat's own, kept apart from the data.
            if (backend == QLatin1String("postgres") && qstrcmp(write.name, "theme") == 0)
                continue;
            // Every write must fail with the row's kind and a reason. Messages name the write so a
            // failure shows which one it was.
            const StoreError error = write.run(store);
            QVERIFY2(error.failed(), write.name);
            QVERIFY2(int(error.kind) == kind,
                     qPrintable(QStringLiteral("%1: kind %2, %3")
                                    .arg(write.name)
                                    .arg(int(error.kind))
                                    .arg(error.reason)));
            QVERIFY2(!error.reason.isEmpty(), write.name);
        }
        // Faults are ended before the reads below, so those reads show what the refused writes
        // left behind.
        fixture->endFaults();

        QCOMPARE(describe(read(store)), describe(before));
        QCOMPARE(store.questionWordings().value, wordingsBefore);
        QCOMPARE(store.logo().value, logo);
        // Once the fault is gone, every write succeeds, including the theme on postgres, which is
        // skipped only while the fault holds. Theme 9 therefore reads back.
        for (const Write& write : writes())
            QVERIFY2(!write.run(store).failed(), write.name);
        QCOMPARE(read(store).theme, 9);
    }
};

QTEST_GUILESS_MAIN(TestStoreSettings)
#include "test_store_settings.moc"
