// The score profile under the one-subject sheet: bar geometry, its place on the page, and
// the printed PDF.
#include "Database.h"
#include "PersianFonts.h"
#include "ReportRenderer.h"
#include "ReportTestUtil.h"
#include "ResultReports.h"
#include "ScoreProfile.h"
#include "Scoring.h"
#include "Store.h"
#include "ScoringTexts.h"

#include <QApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTest>

using namespace ReportTestUtil;

namespace {

const QStringList fields = {"eshgh", "tajrobeh", "eedealnegari", "motazad", "asanbini",
                            "khoshbavari"};

QVariantMap scoreFields(const QList<int>& scores)
{
    QVariantMap map;
    for (int i = 0; i < scores.size(); ++i)
        map.insert(fields[i], QString::number(scores[i]));
    return map;
}

Report::Document sheetOf(TestProgramFolder& folder, const QString& code)
{
    return ResultReports::sheetDocument(folder.context(), {{"Label15", code}}, 1, QImage());
}

} // namespace

class TestScoreProfile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PersianFonts::install(); }
    void barLengthsFollowTheScores_data();
    void barLengthsFollowTheScores();
    void onlyValidStoredScoresGetAChart_data();
    void onlyValidStoredScoresGetAChart();
    void pdfHoldsTheProfile();
    void chartFollowsTheClinicsSwitch();
};

void TestScoreProfile::barLengthsFollowTheScores_data()
{
    QTest::addColumn<QList<int>>("scores");
    QTest::addColumn<QList<double>>("shares"); // filled share of each track
    // The percent printed is the mark's own place: (score - minimum) / (maximum - minimum).
    QTest::addColumn<QList<int>>("percents");
    QTest::newRow("minimum") << QList<int>{9, 6, 6, 4, 3, 3} << QList<double>(6, 0.0)
                             << QList<int>(6, 0);
    QTest::newRow("maximum") << QList<int>{63, 42, 42, 28, 21, 21} << QList<double>(6, 1.0)
                             << QList<int>(6, 100);
    QTest::newRow("middle") << QList<int>{36, 24, 24, 16, 12, 12} << QList<double>(6, 0.5)
                            << QList<int>(6, 50);
    QTest::newRow("mixed") << QList<int>{63, 6, 24, 28, 3, 12}
                           << QList<double>{1.0, 0.0, 0.5, 1.0, 0.0, 0.5}
                           << QList<int>{100, 0, 50, 100, 0, 50};
}

// The bars as they land on the printed page, read back from the laid-out sheet.
void TestScoreProfile::barLengthsFollowTheScores()
{
    QFETCH(QList<int>, scores);
    QFETCH(QList<double>, shares);
    QFETCH(QList<int>, percents);
    TestProgramFolder folder;
    folder.addSubject("5", scoreFields(scores));
    const QList<Report::Page> pages = Report::Paginator::paginate(sheetOf(folder, "5"));
    QCOMPARE(pages.size(), 1);
    const Report::Page& page = pages.first();
    for (int i = 0; i < 6; ++i) {
        const QString n = QString::number(i + 1);
        const QList<const Report::PlacedItem*> track = page.find("Section1", "ProfileTrack" + n);
        const QList<const Report::PlacedItem*> fill = page.find("Section1", "ProfileFill" + n);
        QCOMPARE(track.size(), 1);
        QCOMPARE(fill.size(), 1);
        const QRect t = track.first()->item.rect;
        const QRect f = fill.first()->item.rect;
        QVERIFY(t.width() > 3000);
        QCOMPARE(f.width(), qRound(shares[i] * t.width()));
        // Right to left: the filled part starts at the track's right end, the minimum.
        QCOMPARE(f.left() + f.width(), t.left() + t.width());
        QCOMPARE(f.top(), t.top());
        const QRect mark = page.find("Section1", "ProfileMark" + n).first()->item.rect;
        QCOMPARE(mark.left(), f.left());
        QCOMPARE(page.texts("Section1", "ProfileScore" + n), QStringList{QString::number(scores[i])});
        QCOMPARE(page.texts("Section1", "ProfilePercent" + n),
                 QStringList{QString::number(percents[i]) + "%"});
        QCOMPARE(page.texts("Section1", "ProfileCaption" + n),
                 QStringList{Scoring::subscales().at(i).caption});
        // The range numbers are printed at 8 pt or more.
        for (const char* range : {"ProfileMin", "ProfileMax"})
            QVERIFY(page.find("Section1", range + n).first()->item.font.pointSize >= 8);
    }
    // A title says what the chart is, and a note what its percent means.
    QCOMPARE(page.texts("Section1", "ProfileTitle"), QStringList{ScoringTexts::profileTitle()});
    QCOMPARE(page.texts("Section1", "ProfileNote"), QStringList{ScoringTexts::profileNote()});
    // The chart lies under the sheet and inside the page's printable height.
    const QRect sheet = page.find("Section1", "Image1").first()->item.rect;
    const QRect firstBar = page.find("Section1", "ProfileScore1").first()->item.rect;
    const QRect lastRange = page.find("Section1", "ProfileMin6").first()->item.rect;
    QVERIFY(firstBar.top() >= sheet.top() + sheet.height());
    QVERIFY(lastRange.top() + lastRange.height() <= page.height - 720);
}

void TestScoreProfile::onlyValidStoredScoresGetAChart_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<bool>("chart");
    QTest::newRow("scored") << scoreFields({40, 20, 30, 10, 15, 9}) << true;
    QTest::newRow("scores padded with blanks")
        << QVariantMap{{"eshgh", " 40 "}, {"tajrobeh", "20"}, {"eedealnegari", "30"},
                       {"motazad", "10"}, {"asanbini", "15"}, {"khoshbavari", "9"}}
        << true;
    QTest::newRow("not scored") << QVariantMap() << false;
    QTest::newRow("one score missing")
        << QVariantMap{{"eshgh", "40"}, {"tajrobeh", "20"}, {"eedealnegari", "30"},
                       {"motazad", "10"}, {"asanbini", "15"}}
        << false;
    QTest::newRow("above the range") << scoreFields({64, 20, 30, 10, 15, 9}) << false;
    QTest::newRow("below the range") << scoreFields({40, 20, 30, 3, 15, 9}) << false;
    QTest::newRow("not a number")
        << QVariantMap{{"eshgh", "4O"}, {"tajrobeh", "20"}, {"eedealnegari", "30"},
                       {"motazad", "10"}, {"asanbini", "15"}, {"khoshbavari", "9"}}
        << false;
}

// Only the stored scores count: the value labels the window hands over do not draw a chart,
// and the sheet itself keeps every item in its place.
void TestScoreProfile::onlyValidStoredScoresGetAChart()
{
    QFETCH(QVariantMap, stored);
    QFETCH(bool, chart);
    TestProgramFolder folder;
    folder.addSubject("8", stored);
    folder.addSubject("9");
    const Report::Document withScores = sheetOf(folder, "8");
    QHash<QString, QString> shown = {{"Label15", "9"}, {"Label23", "40"}, {"Label24", "20"}};
    const Report::Document plain =
        ResultReports::sheetDocument(folder.context(), shown, 1, QImage());
    QCOMPARE(plain.layout.detail.height, 7620);
    QVERIFY(!plain.layout.detail.item("ProfileFill1"));

    QCOMPARE(withScores.layout.detail.item("ProfileFill1") != nullptr, chart);
    QCOMPARE(withScores.layout.detail.height,
             chart ? 7620 + ScoreProfile::height() : 7620);
    for (const Report::Item& item : plain.layout.detail.items) {
        const Report::Item* same = withScores.layout.detail.item(item.name);
        QVERIFY(same);
        QCOMPARE(same->rect, item.rect);
    }
    QCOMPARE(Report::Paginator::paginate(withScores).size(), 1);
}

void TestScoreProfile::pdfHoldsTheProfile()
{
    TestProgramFolder folder;
    folder.addSubject("11", scoreFields({36, 42, 6, 16, 12, 21}));
    const QString pdf = QDir(folder.path()).filePath("sheet.pdf");
    QVERIFY(Report::writePdf(sheetOf(folder, "11"), pdf));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains("50%") && text.contains("100%") && text.contains("0%")
                 && !text.contains("57%") && !text.contains("14%"),
             qPrintable(text));
    // Every caption is printed twice: once beside its score on the sheet, once by its bar.
    for (const Scoring::Subscale& subscale : Scoring::subscales())
        QVERIFY2(text.count(fold(subscale.caption)) == 2,
                 qPrintable(subscale.caption + "\n" + text));
    if (qEnvironmentVariableIsSet("KORVELIND_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("KORVELIND_KEEP_PDF"));
}

// The switch is on for a settings file made before it existed (no column); stored off, the
// sheet has no chart; stored on again, it has.
void TestScoreProfile::chartFollowsTheClinicsSwitch()
{
    TestProgramFolder folder;
    folder.addSubject("4", scoreFields({40, 20, 30, 10, 15, 9}));
    const QString settings = folder.context().settingsDatabase();
    Store& store = folder.context().store();
    QVERIFY(!Database::columns(settings, "Theme").contains("chart1", Qt::CaseInsensitive));
    QVERIFY(store.clinicSettings().value.showChart);
    QVERIFY(sheetOf(folder, "4").layout.detail.item("ProfileFill1"));

    QVERIFY(!store.saveChartSwitch(false).failed());
    QVERIFY(!store.clinicSettings().value.showChart);
    const Report::Document without = sheetOf(folder, "4");
    QVERIFY(!without.layout.detail.item("ProfileFill1"));
    QCOMPARE(without.layout.detail.height, 7620);
    // The logo switch beside it is untouched.
    QSqlQuery logo(Database::connection(settings));
    QVERIFY(logo.exec("SELECT check1 FROM Theme") && logo.next());
    QCOMPARE(logo.value(0).toInt(), 0);

    QVERIFY(!store.saveChartSwitch(true).failed());
    QVERIFY(store.clinicSettings().value.showChart);
    QVERIFY(sheetOf(folder, "4").layout.detail.item("ProfileFill1"));
}

QTEST_MAIN(TestScoreProfile)
#include "test_ScoreProfile.moc"
