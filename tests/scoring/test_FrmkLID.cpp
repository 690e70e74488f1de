/*
 * Drives the scoring window through its buttons, with a scripted services object that records
 * every prompt, notice, message box and opened link. Each test builds its own TestProgramFolder
 * with subjects and their answers, then constructs FrmkLID on that folder's context. Scoring takes
 * the code from a queued input, stores six sums in IDE, and then shows and stores them or refuses
 * with a notice or message box. Printing tests read the pages of ResultReports::openPreviews,
 * which cleanup empties after every test. The hand-back tests count calls to the main-window
 * factory to see the window give control back when it closes.
 */
#include "ColonSide.h"
#include "Frm1.h"
#include "FrmkLID.h"
#include "PersianFonts.h"
#include "ReportPreview.h"
#include "ReportTestUtil.h"
#include "ResultReports.h"
#include "RoundLogo.h"
#include "ScoringTexts.h"
#include "Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using Kind = ScriptedDesktopServices::Kind;

// The scoring window driven as the operator would: scoring, printing, help and hand-back.
class TestFrmkLID : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test; the fonts it installs serve every window and report built
    // later in the run.
    void initTestCase() { PersianFonts::install(); }
    // Runs after every test function and every data row, so no preview outlives the test that
    // opened it.
    void cleanup();
    void openingShowsTheFirstSubject();
    void scoringStoresTheSixSums_data();
    void scoringStoresTheSixSums();
    void scoringRefusesIncompleteAnswers();
    void scoringWithoutCodeOrUnknownCode_data();
    void scoringWithoutCodeOrUnknownCode();
    void persianDigitsFindTheSubject_data();
    void persianDigitsFindTheSubject();
    void captionsPutTheirColonBesideTheBox();
    void logoBoxKeepsTheLogosProportions();
    void rescoringStoresNewSums();
    void sheetPrintsTheScoredSubjectOnly();
    void tablePrintsEverySubjectWithLogoWhenSet();
    void helpLinksAndClosingBringBackTheMainWindow();
    void mainWindowHandsOverOnlyWithAnswerRows_data();
    void mainWindowHandsOverOnlyWithAnswerRows();
};

namespace {

// Builds an Answer row keyed "1" to "31". Items 16 and 24 take reversedValue and every other item
// takes value. Items listed in skip are left out, which leaves the row incomplete; answers(7, 1,
// {3, 17}) has 29 answers.
QVariantMap answers(int value, int reversedValue, QList<int> skip = {})
{
    QVariantMap map;
    for (int item = 1; item <= 31; ++item)
        if (!skip.contains(item))
            map.insert(QString::number(item),
                       QString::number(item == 16 || item == 24 ? reversedValue : value));
    return map;
}

// Only the first name and the group vary between subjects, so a test can tell which subject the
// frame shows.
QVariantMap particulars(const QString& name, const QString& group)
{
    return {{"FName", name}, {"LName", "رضايي"}, {"Sen", "28"}, {"Jens", "زن"},
            {"Taahol", "مجرد"}, {"Tahsil", "ديپلم"}, {"Group", group}};
}

// Reads the six IDE sum columns for one code, in the same order as the window's score boxes and
// the expected lists. A NULL column reads as an empty string, so an unscored subject gives six
// empty strings.
QStringList storedScores(TestProgramFolder& folder, const QString& code)
{
    QStringList out;
    for (const char* field : {"eshgh", "tajrobeh", "eedealnegari", "motazad", "asanbini",
                              "khoshbavari"})
        out << folder.scalar(QString("SELECT %1 FROM IDE WHERE Code = ?").arg(field), {code})
                   .toString();
    return out;
}

// The window's score boxes in scoreBoxes order, so the result compares directly with storedScores.
QStringList shownScores(FrmkLID& window)
{
    QStringList out;
    for (QLineEdit* box : window.scoreBoxes())
        out << box->text();
    return out;
}

// The code is queued before the click because Command1 asks for it through the services' input
// box. An empty QString stands for a prompt left empty or cancelled.
void score(TestProgramFolder& folder, FrmkLID& window, const QString& code)
{
    folder.services().queueInput(code);
    window.Command1->click();
}

} // namespace

void TestFrmkLID::cleanup()
{
    // Deleting the previews makes the next openPreviews count start from zero; some tests also
    // call this partway through to drop a preview.
    for (Report::Preview* preview : ResultReports::openPreviews())
        delete preview;
}

// Until a code is entered the subject frame shows the first registered subject; the clinic's
// settings are shown in the hidden controls the window keeps for them.
void TestFrmkLID::openingShowsTheFirstSubject()
{
    TestProgramFolder folder;
    folder.exec("UPDATE Theme SET Name = ?, Adress = ?", {"مرکز مشاوره", "شيراز"});
    // Subject "4" is added before "2" and is the one shown, so "first" means first registered, not
    // lowest code.
    folder.addSubject("4", particulars("سارا", "A"));
    folder.addSubject("2", particulars("مريم", "B"));
    FrmkLID window(folder.context());
    QCOMPARE(window.Text15->text(), QString("4"));
    QCOMPARE(window.Text3_3->text(), QString("سارا"));
    QCOMPARE(window.Text6->text(), QString("28"));
    QCOMPARE(window.Text13->text(), QString("مرکز مشاوره"));
    QCOMPARE(window.Text16->text(), QString("شيراز"));
    // Check1 mirrors the Theme logo switch, which this folder leaves off.
    QVERIFY(!window.Check1->isChecked());
}

void TestFrmkLID::scoringStoresTheSixSums_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("reversed");
    QTest::addColumn<QStringList>("expected");
    // Every answer in the middle row is 4, so each sum is four times its item count: 36 is nine
    // items and 12 is three. The fourth sum is 16 in both rows.
    QTest::newRow("strongly agree") << 7 << 1 << QStringList{"63", "42", "42", "16", "21", "21"};
    QTest::newRow("middle") << 4 << 4 << QStringList{"36", "24", "24", "16", "12", "12"};
}

void TestFrmkLID::scoringStoresTheSixSums()
{
    QFETCH(int, value);
    QFETCH(int, reversed);
    QFETCH(QStringList, expected);
    TestProgramFolder folder;
    // Subject 1 has answers too, but only the typed code is scored; its columns must still be
    // empty afterwards.
    folder.addSubject("1", particulars("سارا", "A"), answers(1, 1));
    folder.addSubject("2", particulars("مريم", "B"), answers(value, reversed));
    FrmkLID window(folder.context());
    // Before any scoring the score frame is hidden and Text5, the last scored code, is empty.
    QVERIFY(window.Frame3->isHidden());
    QCOMPARE(window.Text5->text(), QString());

    score(folder, window, "2");
    const auto prompts = folder.services().callsOf(Kind::InputBox);
    // One click asks for the code exactly once.
    QCOMPARE(prompts.size(), 1);
    QCOMPARE(prompts.first().text, ScoringTexts::inputPrompt());
    QCOMPARE(prompts.first().title, ScoringTexts::inputTitle());
    QCOMPARE(shownScores(window), expected);
    QCOMPARE(storedScores(folder, "2"), expected);
    QCOMPARE(storedScores(folder, "1"), QStringList(6, QString()));
    QCOMPARE(window.Text5->text(), QString("2"));
    QCOMPARE(window.Text3_3->text(), QString("مريم"));
    QVERIFY(!window.Frame3->isHidden());
    // A successful scoring ends with the single scored notice and no message box.
    QCOMPARE(folder.services().noticeTexts(), QStringList{ScoringTexts::scoredNotice()});
}

void TestFrmkLID::scoringRefusesIncompleteAnswers()
{
    TestProgramFolder folder;
    folder.addSubject("1", particulars("سارا", "A"), answers(4, 4));
    // Subject 2 lacks items 3 and 17. Its eshgh is preset to 50 so the test can show that a
    // refused scoring writes nothing.
    folder.addSubject("2", particulars("مريم", "B"), answers(7, 1, {3, 17}));
    folder.exec("UPDATE IDE SET eshgh = '50' WHERE Code = '2'");
    FrmkLID window(folder.context());
    // Scoring subject 1 first leaves the frame shown and Text5 at "1". Clearing the services
    // afterwards means only the refused run's calls are counted.
    score(folder, window, "1");
    folder.services().clear();

    score(folder, window, "2");
    const auto boxes = folder.services().callsOf(Kind::MessageBox);
    QCOMPARE(boxes.size(), 1);
    // The missing item numbers follow two line breaks, each one padded with spaces.
    QCOMPARE(boxes.first().text, ScoringTexts::missingItems() + "\r\n\r\n 3   17  ");
    QCOMPARE(boxes.first().title, ScoringTexts::errorTitle());
    QCOMPARE(boxes.first().icon, DesktopServices::Icon::Warning);
    QVERIFY(folder.services().noticeTexts().isEmpty());
    // On refusal the frame hides, but Text5 keeps the code scored earlier.
    QVERIFY(window.Frame3->isHidden());
    QCOMPARE(window.Text5->text(), QString("1"));
    QCOMPARE(folder.scalar("SELECT eshgh FROM IDE WHERE Code = '2'").toString(), QString("50"));
    QCOMPARE(folder.scalar("SELECT tajrobeh FROM IDE WHERE Code = '2'").toString(), QString());
}

void TestFrmkLID::scoringWithoutCodeOrUnknownCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("notice");
    QTest::newRow("empty or cancelled") << QString() << ScoringTexts::noCode();
    QTest::newRow("no such subject") << QString("999") << ScoringTexts::noSubject();
    // A code containing quotes is looked up as a plain value, so it matches no subject.
    QTest::newRow("apostrophe") << QString("1' OR '1'='1") << ScoringTexts::noSubject();
    // Code 7 has answers, but its IDE row is deleted before the window opens, so it counts as no
    // subject.
    QTest::newRow("answers without a subject row") << QString("7") << ScoringTexts::noSubject();
    // Persian digits are read as a code but still name no subject.
    QTest::newRow("Persian digits of an unknown code") << QStringLiteral("۹۹۹") << ScoringTexts::noSubject();
}

void TestFrmkLID::scoringWithoutCodeOrUnknownCode()
{
    QFETCH(QString, code);
    QFETCH(QString, notice);
    TestProgramFolder folder;
    folder.addSubject("1", particulars("سارا", "A"), answers(4, 4));
    folder.addSubject("7", {}, answers(4, 4));
    folder.exec("DELETE FROM IDE WHERE Code = '7'");
    FrmkLID window(folder.context());
    // A good scoring first shows the frame, so the test can see it hide again afterwards.
    score(folder, window, "1");
    QVERIFY(!window.Frame3->isHidden());
    folder.services().clear();

    score(folder, window, code);
    QCOMPARE(folder.services().noticeTexts(), QStringList{notice});
    QCOMPARE(window.Text5->text(), QString("1"));
    // An empty or cancelled code leaves the frame as it was; any typed code that fails hides it.
    if (!code.isEmpty())
        QVERIFY(window.Frame3->isHidden());
    // Subject 1's sums from the earlier scoring stay as they were.
    QCOMPARE(storedScores(folder, "1"), (QStringList{"36", "24", "24", "16", "12", "12"}));
}

// A code typed in Persian or Arabic-Indic digits scores the subject stored with ASCII digits.
void TestFrmkLID::persianDigitsFindTheSubject_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("Persian") << QStringLiteral("۱۲");
    QTest::newRow("Arabic-Indic") << QStringLiteral("١٢");
}

void TestFrmkLID::persianDigitsFindTheSubject()
{
    QFETCH(QString, typed);
    TestProgramFolder folder;
    // The subject is stored under ASCII "12", and Text5 shows that stored form rather than the
    // typed digits.
    folder.addSubject("12", particulars("سارا", "A"), answers(4, 4));
    FrmkLID window(folder.context());
    score(folder, window, typed);
    QCOMPARE(folder.services().noticeTexts(), QStringList{ScoringTexts::scoredNotice()});
    QCOMPARE(window.Text5->text(), QString("12"));
    QCOMPARE(storedScores(folder, "12"), (QStringList{"36", "24", "24", "16", "12", "12"}));
}

// Each caption of the subject frame (" :کد") shows its colon left of its word, next to its box.
void TestFrmkLID::captionsPutTheirColonBesideTheBox()
{
    TestProgramFolder folder;
    FrmkLID window(folder.context());
    // Labels without a colon are skipped. The count of nine catches a loop that finds fewer
    // captions than expected, or none.
    int captions = 0;
    for (const QLabel* label : window.Frame5->findChildren<QLabel*>())
        if (label->text().contains(':')) {
            QVERIFY2(colonStandsLeft(label), qPrintable(label->text()));
            ++captions;
        }
    QCOMPARE(captions, 9);
}

// The stored logo is shown round in the window's logo box (not square) and handed to the
// reports as it was stored, unscaled.
void TestFrmkLID::logoBoxKeepsTheLogosProportions()
{
    TestProgramFolder folder;
    // The logo switch and the stored logo are both set before the window is built, because the
    // logo box is filled when the window is constructed.
    ReportTestUtil::setLogoFlag(folder, true);
    const QImage logo = RoundLogo::image();
    ReportTestUtil::storeLogo(folder, logo);
    FrmkLID window(folder.context());
    QLabel* box = window.Image2;
    // The box is clearly not square, so a round drawing inside it shows that the logo was scaled
    // without being stretched.
    QVERIFY(qAbs(box->width() - box->height()) > 10);
    const QRect drawn = RoundLogo::drawnBounds(box->grab().toImage());
    QVERIFY2(RoundLogo::drawnRound(drawn),
             qPrintable(QStringLiteral("%1x%2").arg(drawn.width()).arg(drawn.height())));
    // The label keeps the logo at its stored size; scaling happens only when it is drawn.
    QCOMPARE(box->pixmap().size(), logo.size());
}

void TestFrmkLID::rescoringStoresNewSums()
{
    TestProgramFolder folder;
    folder.addSubject("5", particulars("سارا", "A"), answers(4, 4));
    FrmkLID window(folder.context());
    score(folder, window, "5");
    QCOMPARE(storedScores(folder, "5").first(), QString("36"));
    // A new test run changed two answers of the love subscale.
    folder.exec("UPDATE Answer SET \"2\" = '7', \"3\" = '1' WHERE Code = '5'");
    score(folder, window, "5");
    QCOMPARE(storedScores(folder, "5"), (QStringList{"36", "24", "24", "16", "12", "12"}));
    // Now both items are 7, so the first sum becomes 36 + 3 + 3 = 42, in IDE and in Text2.
    folder.exec("UPDATE Answer SET \"2\" = '7', \"3\" = '7' WHERE Code = '5'");
    score(folder, window, "5");
    QCOMPARE(storedScores(folder, "5").first(), QString("42"));
    QCOMPARE(window.Text2->text(), QString("42"));
}

void TestFrmkLID::sheetPrintsTheScoredSubjectOnly()
{
    TestProgramFolder folder;
    folder.exec("UPDATE Theme SET Adress = ?", {"شيراز، خيابان زند"});
    folder.addSubject("1", particulars("سارا", "C"), answers(7, 1));
    folder.addSubject("2", particulars("مريم", "D"), answers(4, 4, {9}));
    FrmkLID window(folder.context());

    // Printing before anything is scored shows a two-second notice and opens no preview.
    window.Command6->click();
    const auto notices = folder.services().callsOf(Kind::Notice);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().text, ScoringTexts::printFirst());
    QCOMPARE(notices.first().delayMs, 2000);
    QVERIFY(ResultReports::openPreviews().isEmpty());

    score(folder, window, "1");
    // Text6 is changed after scoring, and the sheet prints 29 rather than the stored 28.
    window.Text6->setText("29"); // the sheet prints what the window shows
    window.Command6->click();
    QCOMPARE(ResultReports::openPreviews().size(), 1);
    const Report::Page page = ResultReports::openPreviews().first()->page(0);
    QCOMPARE(ResultReports::openPreviews().first()->pageCount(), 1);
    QCOMPARE(page.texts("Section1", "Label15"), QStringList{"1"});
    QCOMPARE(page.texts("Section1", "Label16"), QStringList{"C"});
    QCOMPARE(page.texts("Section1", "Label19"), QStringList{"29"});
    // With answers(7, 1), the first sum is 63 and the sixth (Label28) is 21, matching the
    // "strongly agree" row above.
    QCOMPARE(page.texts("Section1", "Label23"), QStringList{"63"});
    QCOMPARE(page.texts("Section1", "Label28"), QStringList{"21"});
    QCOMPARE(page.texts("Section1", "Label29"), QStringList{"شيراز، خيابان زند"});
    // Under the sheet, the profile of the scores just stored.
    QCOMPARE(page.texts("Section1", "ProfileScore1"), QStringList{"63"});
    QCOMPARE(page.texts("Section1", "ProfileScore4"), QStringList{"16"});
    // The logo switch is off in this folder, so the sheet's logo box has no picture.
    QVERIFY(page.find("Section1", "Image4").first()->item.picture.isNull());
    // Saves the preview to the temp folder for a look by eye; nothing checks this file.
    ResultReports::openPreviews().first()->grab().save(
        QDir::temp().filePath("korvelind-sheet-preview.png"));
    cleanup();

    // Subject 2 cannot be scored: the frame shows subject 2 beside subject 1's scores.
    score(folder, window, "2");
    QCOMPARE(window.Text15->text(), QString("2"));
    folder.services().clear();
    window.Command6->click();
    QVERIFY(ResultReports::openPreviews().isEmpty());
    QCOMPARE(folder.services().callsOf(Kind::MessageBox).size(), 1);
}

void TestFrmkLID::tablePrintsEverySubjectWithLogoWhenSet()
{
    TestProgramFolder folder;
    folder.exec("UPDATE Theme SET Name = ?", {"مرکز مشاوره"});
    ReportTestUtil::setLogoFlag(folder, true);
    ReportTestUtil::storeLogo(folder);
    folder.addSubject("1", particulars("سارا", "A"), answers(4, 4));
    // Subject 2 has no answers and is never scored, so the table prints an empty score beside its
    // code.
    folder.addSubject("2", particulars("مريم", "B"));
    FrmkLID window(folder.context());
    // Check1 is on because the switch was set before the window was built.
    QVERIFY(window.Check1->isChecked());
    score(folder, window, "1");

    window.Command3->click();
    QCOMPARE(ResultReports::openPreviews().size(), 1);
    const Report::Page page = ResultReports::openPreviews().first()->page(0);
    QCOMPARE(page.texts("Section1", "txtCode"), (QStringList{"1", "2"}));
    QCOMPARE(page.texts("Section1", "Text2"), (QStringList{"36", ""}));
    QCOMPARE(page.texts("Section4", "Label9"), QStringList{"مرکز مشاوره"});
    QVERIFY(!page.find("Section4", "Image4").first()->item.picture.isNull());
    cleanup();

    // The switch is read when the table is printed.
    ReportTestUtil::setLogoFlag(folder, false);
    window.Command3->click();
    QVERIFY(ResultReports::openPreviews().first()->page(0).find("Section4", "Image4").first()
                ->item.picture.isNull());
}

void TestFrmkLID::helpLinksAndClosingBringBackTheMainWindow()
{
    TestProgramFolder folder;
    folder.addSubject("1", particulars("سارا", "A"), answers(7, 1));
    int mainWindows = 0;
    // Counts each time the program asks for a new main window.
    folder.context().setMainWindowFactory([&mainWindows] { ++mainWindows; });

    // Built on the heap because closing the window deletes it; the QPointer becomes null once that
    // happens.
    auto* window = new FrmkLID(folder.context());
    QPointer<FrmkLID> guard(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->Command2->click();
    QVERIFY(window->Frame2->isVisible());
    // Twips::rect turns twip coordinates into the pixel geometry the help panel is expected to
    // take.
    QCOMPARE(window->Frame2->geometry(), Twips::rect(1380, 225, 7635, 4935));
    const QStringList lines = window->Text21->toPlainText().split('\n');
    // Because the last line also ends in a break, splitting gives an empty eighth piece.
    QCOMPARE(lines.size(), 8); // seven lines, each ended by a line break
    QCOMPARE(lines.first(), ScoringTexts::helpLines().first());
    QCOMPARE(lines.at(6), ScoringTexts::helpLines().last());
    window->grab().save(QDir::temp().filePath("korvelind-FrmkLID-help.png"));
    window->Command7->click();
    QVERIFY(window->Frame2->isHidden());

    // Command5 opens the manual PDF and Command8 opens the training video, both through the
    // services' OpenUrl.
    window->Command5->click();
    window->Command8->click();
    const auto urls = folder.services().callsOf(Kind::OpenUrl);
    QCOMPARE(urls.size(), 2);
    QVERIFY(urls[0].text.endsWith("/Soft/Korvelind/Korvelind2.pdf"));
    QCOMPARE(urls[1].text, FrmkLID::trainingVideoUrl());

    // A scored subject makes the saved screenshot show a filled window.
    folder.services().queueInput("1");
    window->Command1->click();
    window->grab().save(QDir::temp().filePath("korvelind-FrmkLID.png"));

    // Esc closes the window even while the help panel is shown.
    window->Command2->click();
    QTest::keyClick(window->Text21, Qt::Key_Escape);
    // Closing deletes the window asynchronously, so the check polls until the guard is null.
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(mainWindows, 1);
}

void TestFrmkLID::mainWindowHandsOverOnlyWithAnswerRows_data()
{
    QTest::addColumn<bool>("registered");
    QTest::newRow("no subject") << false;
    QTest::newRow("one subject") << true;
}

void TestFrmkLID::mainWindowHandsOverOnlyWithAnswerRows()
{
    QFETCH(bool, registered);
    TestProgramFolder folder;
    // Without a registered subject, Command3 on the main window opens no scoring window.
    if (registered)
        folder.addSubject("1");
    auto* main = new Frm1(folder.context());
    QPointer<Frm1> mainGuard(main);
    main->show();
    main->Command3->click();
    QPointer<FrmkLID> scoring;
    // The scoring window is found among the visible top-level widgets, because the main window
    // opens it itself.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<FrmkLID*>(widget); window && window->isVisible())
            scoring = window;
    QCOMPARE(!scoring.isNull(), registered);
    if (!registered) {
        QVERIFY(main->isVisible());
        // Silent mode skips the exit confirmation, which would otherwise stop close() in a test.
        main->setExitMode(Frm1::ExitMode::Silent); // leave without the exit confirmation
        main->close();
        return;
    }
    // Once it has handed over, the main window deletes itself; the check polls for that.
    QTRY_VERIFY(mainGuard.isNull());
    int mainWindows = 0;
    folder.context().setMainWindowFactory([&mainWindows] { ++mainWindows; });
    // Command4 closes the scoring window, which asks the factory for exactly one main window.
    scoring->Command4->click();
    QTRY_VERIFY(scoring.isNull());
    QCOMPARE(mainWindows, 1);
}

QTEST_MAIN(TestFrmkLID)
#include "test_FrmkLID.moc"
