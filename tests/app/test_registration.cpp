/*
 * Drives the subject registration panel of the main window offscreen and checks what its Save,
 * Cancel and menu buttons leave in the IDE and Answer tables and in the scripted desktop services.
 * Each test builds its own TestProgramFolder and wraps it in a MainWindow, which loads and shows
 * Frm1. The test then opens the panel with Command1, fills it, and saves with Command8. The
 * folder's services record the notices, messages and beeps that are raised, so a test can compare
 * their texts. The expected notices are the Persian constants below, compared verbatim, so any
 * change to the panel's wording must be repeated there.
 */
#include "ColonSide.h"
#include "Database.h"
#include "Frm1.h"
#include "PersianDate.h"
#include "PersianFonts.h"
#include "RegistrationPanel.h"
#include "TestProgramFolder.h"
#include "TypeText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

namespace {

// Expected notice texts, compared character for character with what the panel raises, so each must
// keep exactly the letter forms the panel uses.
const QString kNoticeCode = QStringLiteral("کد آزمودني را وارد کنيد");
const QString kNoticeFName = QStringLiteral("نام آزمودني را وارد کنيد");
const QString kNoticeLName = QStringLiteral("نام خانوادگي آزمودني را وارد کنيد");
const QString kNoticeSex = QStringLiteral("جنسيت آزمودني را مشخص کنيد");
const QString kNoticeAge = QStringLiteral("سن آزمودني را وارد کنيد");
const QString kNoticeMarital = QStringLiteral("وضعيت تاهل آزمودني را مشخص کنيد");
const QString kNoticeGroup = QStringLiteral("گروه را مشخص کنيد");
const QString kNoticeEducation = QStringLiteral("ميزان تحصيلات آزمودني را وارد کنيد");
const QString kNoticeCodeUsed = QStringLiteral("فردديگري با اين کد ثبت شده");
const QString kNoticeDigits = QStringLiteral("شما بايد عدد وارد كنيد");
// Stored values for the list choices fillParticulars makes: Combo1 at index 1 stores kMarried in
// Taahol and Combo2 at index 1 stores kWoman in Jens.
const QString kMarried = QStringLiteral("متأهل");
const QString kWoman = QStringLiteral("زن");
const QString kFirstName = QStringLiteral("مریم");
const QString kLastName = QStringLiteral("رضايي");
const QString kEducation = QStringLiteral("كارشناسي");

// A main window over a fresh program folder, loaded and shown offscreen.
struct MainWindow
{
    // Runs formLoad before show, so the window is filled from the folder's databases before it is
    // displayed.
    explicit MainWindow(TestProgramFolder& folder)
        : window(new Frm1(folder.context()))
    {
        window->formLoad();
        window->show();
    }
    // Deletes the window when the test's scope ends; every test declares its folder before its
    // MainWindow, so the window goes before the folder does.
    ~MainWindow() { delete window; }
    // The reference is valid only while window exists.
    RegistrationPanel& panel() const { return *window->Frame10; }
    Frm1* window;
};

// Puts a valid value in every particular the save checks. The code is set directly, while names,
// age and education are typed, so the boxes' key handling applies to them as it would to the
// operator's keys.
void fillParticulars(RegistrationPanel& panel, const QString& code)
{
    panel.Text11->setText(code);
    typeText(panel.Text6, kFirstName);
    typeText(panel.Text4, kLastName);
    typeText(panel.Text5, QStringLiteral("34"));
    // Combo3 at index 2 stores "C" in Group, which registersSubjects checks next to the two values
    // above.
    panel.Combo1->setCurrentIndex(1);
    panel.Combo2->setCurrentIndex(1);
    panel.Combo3->setCurrentIndex(2);
    typeText(panel.Text7, kEducation);
}

// The table name is pasted into the SQL as it stands, so callers append a WHERE clause to it, as
// in "Answer WHERE Code = '1'".
int count(TestProgramFolder& folder, const QString& table)
{
    return folder.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

} // namespace

// Each slot builds its own folder and window, so no slot sees another's rows; only the fonts are
// set up once for the whole run.
class TestRegistration : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any slot builds a window.
    void initTestCase() { PersianFonts::install(); }

    // One subject registered through the panel, then a second that keeps the list choices.
    void registersSubjects()
    {
        TestProgramFolder folder;
        MainWindow main(folder);
        RegistrationPanel& panel = main.panel();
        // Command1 opens the panel and stays disabled while it is open; a save, Cancel or another
        // menu button enables it again.
        main.window->Command1->click();

        QVERIFY(panel.isVisible());
        QCOMPARE(panel.geometry(), QRect(54, 52, 445, 193));
        QVERIFY(!main.window->Command1->isEnabled());
        // The code box starts empty only when no subject is stored; otherwise it proposes the next
        // code, as later tests show.
        QCOMPARE(panel.Text11->text(), QString()); // first subject: the operator types the code
        // Text8 shows today's Persian date, and the stored Date column is expected to hold the
        // same text.
        QCOMPARE(panel.Text8->text(), PersianDate(QDate::currentDate(), 0));
        QVERIFY(!panel.Text9->text().isEmpty());
        // Focus goes to the first-name box, not to the empty code box.
        QCOMPARE(main.window->focusWidget(), panel.Text6);

        fillParticulars(panel, QStringLiteral("1"));
        // When KORV_GRAB names a folder, a screenshot of the filled panel is saved there; when it
        // is unset, nothing is written.
        if (qEnvironmentVariableIsSet("KORV_GRAB"))
            main.window->grab().save(qEnvironmentVariable("KORV_GRAB") + "/registration.png");
        // Read before saving because the stored Time must equal the time shown in the panel.
        const QString time = panel.Text9->text();
        panel.Command8->click();

        QCOMPARE(folder.services().noticeTexts(), QStringList());
        QVERIFY(!panel.isVisible());
        QVERIFY(main.window->Command1->isEnabled());
        // All columns are joined with | into one string, so a single comparison checks every
        // stored particular and its position; Group is quoted because it is an SQL keyword.
        QCOMPARE(folder.scalar("SELECT FName || '|' || LName || '|' || Sen || '|' || Jens || '|' "
                               "|| Taahol || '|' || \"Group\" || '|' || Tahsil || '|' || Date "
                               "|| '|' || Time FROM IDE WHERE Code = '1'")
                     .toString(),
                 QStringList({kFirstName, kLastName, "34", kWoman, kMarried, "C", kEducation,
                              PersianDate(QDate::currentDate(), 0), time})
                     .join('|'));
        // Saving also adds one Answer row for the code.
        QCOMPARE(count(folder, "Answer WHERE Code = '1'"), 1);
        // coalesce over the columns named 1, 16 and 31 is null only when all three are null, so a
        // count of 0 means no row has any of them filled.
        QCOMPARE(count(folder, "Answer WHERE coalesce(\"1\", \"16\", \"31\") IS NOT NULL"), 0);

        // With code 1 stored, reopening proposes 2, one past the highest stored code, clears the
        // names and keeps the three list choices of the previous subject.
        main.window->Command1->click();
        QCOMPARE(panel.Text11->text(), QStringLiteral("2"));
        QCOMPARE(panel.Text6->text(), QString());
        typeText(panel.Text6, QStringLiteral("Ali"));
        typeText(panel.Text4, QStringLiteral("Ahmadi"));
        typeText(panel.Text5, QStringLiteral("41"));
        typeText(panel.Text7, QStringLiteral("BA"));
        panel.Command8->click();
        QCOMPARE(folder.services().noticeTexts(), QStringList());
        QCOMPARE(folder.scalar("SELECT Jens || Taahol || \"Group\" FROM IDE WHERE Code = '2'")
                     .toString(),
                 kWoman + kMarried + "C");
        // One Answer row for each subject saved.
        QCOMPARE(count(folder, "Answer"), 2);
    }

    // Save names the first empty particular only, in a fixed order, and stores nothing.
    void checksParticularsInOrder()
    {
        TestProgramFolder folder;
        MainWindow main(folder);
        RegistrationPanel& panel = main.panel();
        main.window->Command1->click();
        // Each step holds the notice expected while every field before it is filled, the widget
        // that must get focus, and the action that fills that field so the next save stops at the
        // following one. The order is code, first name, last name, sex, age, marital state, group
        // and education.
        const QList<std::tuple<QString, QWidget*, std::function<void()>>> steps = {
            {kNoticeCode, panel.Text11, [&] { panel.Text11->setText("7"); }},
            // A box holding only blanks counts as filled.
            {kNoticeFName, panel.Text6, [&] { panel.Text6->setText(" "); }},
            {kNoticeLName, panel.Text4, [&] { panel.Text4->setText("L"); }},
            {kNoticeSex, panel.Combo2, [&] { panel.Combo2->setCurrentIndex(0); }},
            {kNoticeAge, panel.Text5, [&] { panel.Text5->setText("20"); }},
            {kNoticeMarital, panel.Combo1, [&] { panel.Combo1->setCurrentIndex(0); }},
            {kNoticeGroup, panel.Combo3, [&] { panel.Combo3->setCurrentIndex(6); }},
            {kNoticeEducation, panel.Text7, [&] { panel.Text7->setText("E"); }},
        };
        // The services are cleared before each click, so the list holds only the notices from that
        // click.
        for (const auto& [notice, focus, fill] : steps) {
            folder.services().clear();
            panel.Command8->click();
            QCOMPARE(folder.services().noticeTexts(), QStringList{notice});
            // The notice is raised with the main window as its owner, not the panel.
            QCOMPARE(folder.services().calls().first().ownerName, QStringLiteral("Frm1"));
            QCOMPARE(main.window->focusWidget(), focus);
            QVERIFY(panel.isVisible());
            // A refused save adds no row to either table.
            QCOMPARE(count(folder, "IDE") + count(folder, "Answer"), 0);
            fill();
        }
        folder.services().clear();
        panel.Command8->click();
        QCOMPARE(folder.services().noticeTexts(), QStringList());
        // The first name keeps its single blank as set, while Combo3 at index 6 stores G, giving "
        // G".
        QCOMPARE(folder.scalar("SELECT FName || \"Group\" FROM IDE WHERE Code = '7'").toString(),
                 QStringLiteral(" G"));
        QCOMPARE(count(folder, "Answer WHERE Code = '7'"), 1);
    }

    // A refused code stores neither row, whichever of the two the file refuses, and keeps
    // the panel filled in so that the operator can change the code and save again.
    void refusedCodeStoresNeither_data()
    {
        // typed is what goes into the code box; answerRowExists says whether the seeded Answer row
        // for code 5 is kept. The rows cover a code taken in both tables, the same code surrounded
        // by blanks, and a code present in IDE alone.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("answerRowExists");
        QTest::newRow("code in use") << "5" << true;
        QTest::newRow("blanks: only the answer row collides") << " 5 " << true;
        QTest::newRow("only the subject row collides") << "5" << false;
    }
    void refusedCodeStoresNeither()
    {
        QFETCH(QString, typed);
        QFETCH(bool, answerRowExists);
        TestProgramFolder folder;
        // addSubject stores code 5 in both IDE and Answer, as the counts in cancelStoresNothing
        // show.
        folder.addSubject("5");
        if (!answerRowExists)
            folder.exec("DELETE FROM Answer");
        // Counted before the window opens, so the checks after the refused save compare against
        // the seeded rows.
        const int subjects = count(folder, "IDE");
        const int answers = count(folder, "Answer");
        MainWindow main(folder);
        RegistrationPanel& panel = main.panel();
        main.window->Command1->click();
        fillParticulars(panel, typed);
        panel.Command8->click();

        QCOMPARE(folder.services().noticeTexts(), QStringList{kNoticeCodeUsed});
        QCOMPARE(count(folder, "IDE"), subjects);
        QCOMPARE(count(folder, "Answer"), answers);
        QVERIFY(panel.isVisible());
        // The code box keeps the text exactly as typed, blanks included, so the operator only has
        // to change it.
        QCOMPARE(panel.Text11->text(), typed);
        QCOMPARE(panel.Text6->text(), kFirstName);
        QCOMPARE(panel.Text9->text().isEmpty(), false);

        // Only the code changes; the second save must store the particulars that stayed in the
        // boxes and add exactly one IDE row.
        folder.services().clear();
        panel.Text11->setText("6");
        panel.Command8->click();
        QCOMPARE(folder.services().noticeTexts(), QStringList());
        QVERIFY(!panel.isVisible());
        QCOMPARE(folder.scalar("SELECT FName || Sen || Tahsil FROM IDE WHERE Code = '6'").toString(),
                 kFirstName + "34" + kEducation);
        QCOMPARE(count(folder, "Answer WHERE Code = '6'"), 1);
        QCOMPARE(count(folder, "IDE"), subjects + 1);
    }

    // The proposed code, stored meanwhile by another seat, gives way to the next free one; the
    // rest of the panel stays as entered and the next save stores it.
    void proposalTakenMeanwhileIsReplaced()
    {
        TestProgramFolder folder;
        folder.addSubject("5");
        MainWindow main(folder);
        RegistrationPanel& panel = main.panel();
        main.window->Command1->click();
        // With 5 stored, the proposal is 6.
        QCOMPARE(panel.Text11->text(), QStringLiteral("6"));
        fillParticulars(panel, panel.Text11->text());
        // Another seat stores 6 after the proposal but before this save.
        folder.addSubject("6");
        panel.Command8->click();

        QCOMPARE(folder.services().noticeTexts(), QStringList{kNoticeCodeUsed});
        QVERIFY(panel.isVisible());
        // The refusal replaces the code with the next free one, 7, and leaves the other boxes
        // alone, so the following save needs no further edit.
        QCOMPARE(panel.Text11->text(), QStringLiteral("7"));
        QCOMPARE(panel.Text6->text(), kFirstName);
        folder.services().clear();
        panel.Command8->click();
        QCOMPARE(folder.services().noticeTexts(), QStringList());
        QCOMPARE(folder.scalar("SELECT FName FROM IDE WHERE Code = '7'").toString(), kFirstName);
    }

    // A refusal other than a used code is reported as it is, not as a used code.
    void otherRefusalIsReportedAsItIs()
    {
        TestProgramFolder folder;
        // RAISE(ABORT) inside a trigger makes SQLite report SQLITE_CONSTRAINT, the same result
        // code a duplicate key gives. The panel must therefore tell this refusal apart from a used
        // code, and shows it as a message rather than as the used-code notice.
        folder.exec("CREATE TRIGGER refuse BEFORE INSERT ON IDE "
                    "BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
        MainWindow main(folder);
        main.window->Command1->click();
        fillParticulars(main.panel(), QStringLiteral("1"));
        main.panel().Command8->click();
        QCOMPARE(folder.services().noticeTexts(), QStringList());
        QCOMPARE(folder.services().messageTexts(),
                 QStringList{Database::describeFailure(SQLITE_CONSTRAINT)});
        QVERIFY(main.panel().isVisible());
        // No Answer row is left behind when the IDE insert fails.
        QCOMPARE(count(folder, "IDE") + count(folder, "Answer"), 0);
        // Once the trigger is dropped, the same panel saves without any re-entry.
        folder.exec("DROP TRIGGER refuse");
        main.panel().Command8->click();
        QCOMPARE(count(folder, "IDE WHERE FName = '" + kFirstName + "'"), 1);
        QCOMPARE(count(folder, "Answer WHERE Code = '1'"), 1);
    }

    // One spelling of the code in both rows, so the subject is found by it in both tables;
    // a code of blanks alone is no code.
    void storesOneTrimmedCode()
    {
        TestProgramFolder folder;
        MainWindow main(folder);
        main.window->Command1->click();
        // Three blanks count as no code and give the code notice, unlike the blank first name in
        // checksParticularsInOrder, which counts as filled.
        fillParticulars(main.panel(), QStringLiteral("   "));
        main.panel().Command8->click();
        QCOMPARE(folder.services().noticeTexts(), QStringList{kNoticeCode});
        QCOMPARE(count(folder, "IDE") + count(folder, "Answer"), 0);
        main.panel().Text11->setText(QStringLiteral(" 8 "));
        main.panel().Command8->click();
        // group_concat over all rows returns just 8, so each table holds a single row, and its
        // code is " 8 " with the blanks removed.
        QCOMPARE(folder.scalar("SELECT group_concat(Code, '|') FROM IDE").toString(), QStringLiteral("8"));
        QCOMPARE(folder.scalar("SELECT group_concat(Code, '|') FROM Answer").toString(), QStringLiteral("8"));
    }

    // A full disk is said in Persian, with what to do, and stores neither row.
    void fullDiskIsSaidPlainly()
    {
        TestProgramFolder folder;
        // Capping max_page_count at the current page count leaves no room for new pages, so an
        // insert that needs one fails with SQLITE_FULL.
        const int pages = folder.scalar("PRAGMA page_count").toInt();
        folder.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        MainWindow main(folder);
        main.window->Command1->click();
        fillParticulars(main.panel(), QStringLiteral("1"));
        // Twenty thousand letters ensure the IDE row needs pages beyond the cap.
        main.panel()
            .Text7->setText(QString(20000, QChar(0x0628))); // more than the file may grow by
        main.panel().Command8->click();
        QCOMPARE(folder.services().messageTexts(),
                 QStringList{Database::describeFailure(SQLITE_FULL)});
        // The full-disk text contains the Persian word for disk.
        QVERIFY(Database::describeFailure(SQLITE_FULL).contains(QStringLiteral("ديسک")));
        QVERIFY(main.panel().isVisible());
        QCOMPARE(count(folder, "IDE") + count(folder, "Answer"), 0);
    }

    // Cancel is Command10. With 3 stored, the proposal is 4; Cancel stores nothing, so reopening
    // proposes 4 again with the names cleared.
    void cancelStoresNothing()
    {
        TestProgramFolder folder;
        folder.addSubject("3");
        MainWindow main(folder);
        RegistrationPanel& panel = main.panel();
        main.window->Command1->click();
        QCOMPARE(panel.Text11->text(), QStringLiteral("4"));
        fillParticulars(panel, panel.Text11->text());
        panel.Command10->click();
        QVERIFY(!panel.isVisible());
        QVERIFY(main.window->Command1->isEnabled());
        QCOMPARE(count(folder, "IDE"), 1);
        QCOMPARE(count(folder, "Answer"), 1);
        // The next registration starts clean.
        main.window->Command1->click();
        QCOMPARE(panel.Text6->text(), QString());
        QCOMPARE(panel.Text11->text(), QStringLiteral("4"));
    }

    // Another menu button abandons the registration; registering stays possible.
    void otherMenuButtonAbandonsRegistration()
    {
        TestProgramFolder folder;
        MainWindow main(folder);
        RegistrationPanel& panel = main.panel();
        main.window->Command1->click();
        fillParticulars(panel, QStringLiteral("1"));
        // Command9, the settings menu button, hides the registration panel and drops what was
        // typed in it.
        main.window->Command9->click();
        QVERIFY(!panel.isVisible());
        QVERIFY(main.window->Command1->isEnabled());
        QCOMPARE(count(folder, "IDE") + count(folder, "Answer"), 0);
        main.window->Command1->click();
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.Text6->text(), QString());
    }

    // Typing 3a keeps 3 and rejects a with one digits notice and one beep. A Persian 4 then lands
    // as 4, giving 34, and Arabic-Indic 27 lands as 27. Of 456 only 45 is kept, and the notice
    // count stays at 1, so the length limit drops a third digit silently.
    void ageBoxTakesDigitsOnly()
    {
        TestProgramFolder folder;
        MainWindow main(folder);
        RegistrationPanel& panel = main.panel();
        main.window->Command1->click();
        typeText(panel.Text5, QStringLiteral("3a"));
        QCOMPARE(panel.Text5->text(), QStringLiteral("3"));
        QCOMPARE(folder.services().noticeTexts(), QStringList{kNoticeDigits});
        QCOMPARE(folder.services().callsOf(ScriptedDesktopServices::Kind::Beep).size(), 1);
        // A Persian or Arabic-Indic digit is a digit, and lands as its ASCII digit.
        typeText(panel.Text5, QStringLiteral("۴"));
        QCOMPARE(panel.Text5->text(), QStringLiteral("34"));
        QTest::keyClick(panel.Text5, Qt::Key_Backspace);
        QTest::keyClick(panel.Text5, Qt::Key_Backspace);
        typeText(panel.Text5, QStringLiteral("٢٧"));
        QCOMPARE(panel.Text5->text(), QStringLiteral("27"));
        QTest::keyClick(panel.Text5, Qt::Key_Backspace);
        QTest::keyClick(panel.Text5, Qt::Key_Backspace);
        typeText(panel.Text5, QStringLiteral("456"));
        QCOMPARE(panel.Text5->text(), QStringLiteral("45")); // two characters at most
        QCOMPARE(folder.services().noticeTexts().size(), 1);
    }

    // Each caption (" :کد") shows its colon left of its word, next to the box it labels.
    void captionsPutTheirColonBesideTheBox()
    {
        TestProgramFolder folder;
        MainWindow main(folder);
        main.window->Command1->click();
        int captions = 0;
        for (const QLabel* label : main.panel().findChildren<QLabel*>())
            if (label->text().contains(':')) {
                QVERIFY2(colonStandsLeft(label), qPrintable(label->text()));
                ++captions;
            }
        // Exactly ten labels hold a colon, so a caption that loses its colon, or a new one,
        // changes this count.
        QCOMPARE(captions, 10);
    }

    // A code and an age given in Persian or Arabic-Indic digits are stored in ASCII digits,
    // as every stored code is, so the next code is proposed from them.
    void persianDigitsAreStoredAsAscii_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("ageKeys"); // typed
        QTest::addColumn<QString>("agePasted"); // put into the box as a paste would
        QTest::addColumn<QString>("storedCode");
        QTest::addColumn<QString>("storedAge");
        // The code row with blanks checks that Arabic-Indic digits are converted and trimmed
        // alike; in the pasted row ageKeys is empty, so nothing is typed and the age arrives only
        // through setText.
        QTest::newRow("Persian") << QStringLiteral("۱۲") << QStringLiteral("۲۷") << QString() << "12" << "27";
        QTest::newRow("Arabic-Indic") << QStringLiteral(" ٣٤ ") << QStringLiteral("٤٥") << QString() << "34" << "45";
        QTest::newRow("pasted Persian age") << "7" << QString() << QStringLiteral("۳۸") << "7" << "38";
    }
    void persianDigitsAreStoredAsAscii()
    {
        QFETCH(QString, code);
        QFETCH(QString, ageKeys);
        QFETCH(QString, agePasted);
        QFETCH(QString, storedCode);
        QFETCH(QString, storedAge);
        TestProgramFolder folder;
        MainWindow main(folder);
        RegistrationPanel& panel = main.panel();
        main.window->Command1->click();
        fillParticulars(panel, code);
        // Clears the age that fillParticulars typed, so only this row's age is stored.
        panel.Text5->clear();
        typeText(panel.Text5, ageKeys);
        // setText stands in for a paste and skips the key handling; the stored 38 shows the digits
        // are converted even when they did not arrive as keys.
        if (!agePasted.isEmpty())
            panel.Text5->setText(agePasted);
        panel.Command8->click();
        QCOMPARE(folder.services().noticeTexts(), QStringList());
        QCOMPARE(folder.scalar("SELECT Code || '|' || Sen FROM IDE").toString(),
                 storedCode + '|' + storedAge);
        QCOMPARE(folder.scalar("SELECT Code FROM Answer").toString(), storedCode);
        main.window->Command1->click();
        // The proposal is numeric: a stored 12 gives 13, which holds only because the code was
        // stored in ASCII digits.
        QCOMPARE(panel.Text11->text(), QString::number(storedCode.toInt() + 1));
    }
};

QTEST_MAIN(TestRegistration)
#include "test_registration.moc"
