/*
 * Drives the test window of one subject and checks what lands in the Answer table of a temporary
 * program folder. The scripted desktop services supply the typed code and record every notice and
 * message box. setOnCall lets a test act while a box is up, as the user would. Most runs start
 * from StartedRun, which opens and starts the window for subject "5". Answers are committed on
 * Next, Back, counter moves and leaving, and each item stores its option as keyedFor describes.
 */
#include "ColonSide.h"
#include "Database.h"
#include "Frm1.h"
#include "FrmTest.h"
#include "PersianFonts.h"
#include "RegistrationPanel.h"
#include "TestProgramFolder.h"
#include "TestRun.h"
#include "TestRunTexts.h"
#include "TypeText.h"
#include "UnwritableFile.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

namespace {

const QString kNoCode = QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
const QString kNoSubject = QStringLiteral("فردي با اين مشخصات وجود ندارد");
const QString kStart = QStringLiteral("شروع");
const QString kEnd = QStringLiteral("پايان");
const QString kDigits = QStringLiteral("شما بايد عدد وارد كنيد");

// The option an item is answered with in the runs below, and the value that stores.
int optionFor(int item)
{
    // Spreads the seven options over the items. For example, item 1 takes option 2, item 6 takes
    // option 7 and item 7 takes option 1.
    return item % 7 + 1;
}
QString keyedFor(int item)
{
    // The stored value is 8 minus the option, except on items 16 and 24, which store the option
    // itself. For example, item 1 (option 2) stores 6, and item 16 (option 3) stores 3.
    const int option = optionFor(item);
    return QString::number(item == 16 || item == 24 ? option : 8 - option);
}

QString answerInFile(TestProgramFolder& folder, const QString& code, int item)
{
    // The item's number names its column. A null cell, or no row for the code, reads as an empty
    // string.
    return folder.scalar(QStringLiteral("SELECT \"%1\" FROM Answer WHERE Code = ?").arg(item),
                         {code})
        .toString();
}

QString checkedOptions(const FrmTest& window)
{
    // The object names of all checked options run together, so an empty result means that none is
    // checked.
    QString names;
    for (QRadioButton* option : window.options())
        if (option->isChecked())
            names += option->objectName();
    return names;
}

void grab(QWidget* widget, const QString& name)
{
    // Saves a screenshot only when KORV_GRAB names a folder.
    if (qEnvironmentVariableIsSet("KORV_GRAB"))
        widget->grab().save(qEnvironmentVariable("KORV_GRAB") + "/" + name + ".png");
}

// A program folder with subject "5" and a test window opened for it and started.
struct StartedRun
{
    StartedRun(const QVariantMap& answers = {})
    {
        folder.addSubject("5", {{"FName", QStringLiteral("سارا")}, {"Sen", "29"}}, answers);
        // The queued "5" answers the code prompt that TestRun::open shows. Command1 is clicked
        // only when a window opened, so window is null when the subject could not be opened.
        folder.services().queueInput("5");
        window = TestRun::open(folder.context(), nullptr);
        if (window) {
            window->show();
            window->Command1->click();
        }
    }
    // folder is declared before window, so the window is destroyed first, while the folder's
    // databases still exist.
    TestProgramFolder folder;
    std::unique_ptr<FrmTest> window;
};

} // namespace

class TestFrmTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PersianFonts::install(); }

    void codePrompt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("notice"); // empty: the window opens for that subject
        QTest::newRow("empty") << "" << kNoCode;
        QTest::newRow("unknown") << "99" << kNoSubject;
        // Codes are stored without surrounding blanks and looked up the same way.
        QTest::newRow("blanks around the code") << " 5 " << "";
        // The quote is part of the code that is looked up, so this always-true condition text
        // matches no subject.
        QTest::newRow("apostrophe finds no subject") << "5' OR '1'='1" << kNoSubject;
        QTest::newRow("apostrophe alone") << "'" << kNoSubject;
        QTest::newRow("registered code") << "5" << "";
        QTest::newRow("registered code with apostrophe") << "O'Neil" << "";
        // Persian and Arabic-Indic digits find the code stored in ASCII digits.
        QTest::newRow("Persian digit") << QStringLiteral("۵") << "";
        QTest::newRow("Arabic-Indic digit") << QStringLiteral(" ٥ ") << "";
        QTest::newRow("Persian digits of an unknown code") << QStringLiteral("۹۹") << kNoSubject;
    }
    void codePrompt()
    {
        QFETCH(QString, typed);
        QFETCH(QString, notice);
        TestProgramFolder folder;
        folder.addSubject("5", {{"FName", "Five"}});
        folder.addSubject("O'Neil", {{"FName", "Neil"}});
        folder.services().queueInput(typed);
        std::unique_ptr<FrmTest> window = TestRun::open(folder.context(), nullptr);

        const auto prompts = folder.services().callsOf(ScriptedDesktopServices::Kind::InputBox);
        QCOMPARE(prompts.size(), 1);
        // Exactly one prompt is shown, with the English wording exactly as the program spells it.
        QCOMPARE(prompts.first().text, QStringLiteral(" Plese Insert Code "));
        QCOMPARE(prompts.first().title, QStringLiteral("Enter Code "));
        // An accepted code shows no notice, and a refused one shows exactly the expected notice.
        QCOMPARE(folder.services().noticeTexts(), notice.isEmpty() ? QStringList() : QStringList{notice});
        QCOMPARE(window == nullptr, !notice.isEmpty());
        if (window) {
            // Every accepted single-character input here stands for subject "5", including " 5 "
            // and the Persian and Arabic-Indic digits. Longer inputs are shown trimmed, as typed.
            const QString stored = typed.trimmed().size() == 1 ? QStringLiteral("5") : typed.trimmed();
            QCOMPARE(window->Text1->text(), stored);
            QCOMPARE(window->Text14->text(), stored);
        }
        // The prompt neither adds nor removes Answer rows: the two subjects stay two.
        QCOMPARE(folder.scalar("SELECT count(*) FROM Answer").toInt(), 2);
    }

    // Each caption of the subject's particulars (" :نام") shows its colon next to its box.
    void captionsPutTheirColonBesideTheBox()
    {
        StartedRun run;
        QVERIFY(run.window);
        int captions = 0;
        for (const QLabel* label : run.window->Frame1->findChildren<QLabel*>())
            if (label->text().contains(':')) {
                QVERIFY2(colonStandsLeft(label), qPrintable(label->text()));
                ++captions;
            }
        // At least one caption must have been checked, or the loop above would prove nothing.
        QVERIFY(captions > 0);
    }

    void waitsThenRuns()
    {
        TestProgramFolder folder;
        folder.addSubject("5", {{"FName", QStringLiteral("سارا")}});
        folder.services().queueInput("5");
        std::unique_ptr<FrmTest> window = TestRun::open(folder.context(), nullptr);
        QVERIFY(window);
        window->show();
        grab(window.get(), "frmtest-waiting");
        // The short label shows the first question before the start.
        QCOMPARE(window->Lbl1->text(), folder.scalar("SELECT QUs FROM QU WHERE ID = '1'").toString());
        // Before the start, only the waiting labels and the start button show.
        for (QWidget* shown : {(QWidget*)window->SkinLabel3, (QWidget*)window->SkinLabel4,
                               (QWidget*)window->SkinLabel5, (QWidget*)window->Command1})
            QVERIFY2(shown->isVisible(), qPrintable(shown->objectName()));
        for (QWidget* hidden : {(QWidget*)window->Frame1, (QWidget*)window->Frame2,
                                (QWidget*)window->Text6, (QWidget*)window->CmdBack,
                                (QWidget*)window->CmdNext, (QWidget*)window->Command5,
                                (QWidget*)window->SkinLbl5, (QWidget*)window->Text12})
            QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));

        // Starting swaps the two sets: the run's frames, counter and buttons show, and the waiting
        // ones hide.
        window->Command1->click();
        for (QWidget* shown : {(QWidget*)window->Frame1, (QWidget*)window->Frame2,
                               (QWidget*)window->Text6, (QWidget*)window->CmdBack,
                               (QWidget*)window->CmdNext, (QWidget*)window->Command5,
                               (QWidget*)window->SkinLbl5})
            QVERIFY2(shown->isVisible(), qPrintable(shown->objectName()));
        for (QWidget* hidden : {(QWidget*)window->SkinLabel3, (QWidget*)window->SkinLabel4,
                                (QWidget*)window->SkinLabel5, (QWidget*)window->Command1})
            QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
        QCOMPARE(window->Text6->text(), QStringLiteral("1"));
        QCOMPARE(window->Frame2->title(), QStringLiteral("1"));
        QCOMPARE(window->SkinLbl5->text(),
                 folder.scalar("SELECT QUs FROM QU WHERE ID = '1'").toString());
        QCOMPARE(window->Text3->text(), QStringLiteral("سارا"));
        // The subject answers first: the focus is on the answers, not in the subject's boxes.
        QCOMPARE(window->focusWidget(), window->Option1);
        window->Option3->click();
        grab(window.get(), "frmtest-running");
    }

    // Registration and a test run of one subject through the main window, answering all 31
    // items; the answers land keyed in the file.
    void registersAndAnswersEveryItem()
    {
        TestProgramFolder folder;
        folder.addSubject("12");
        // The main window has no parent, so it is deleted by hand at the end.
        auto* main = new Frm1(folder.context());
        main->formLoad();
        main->show();
        main->Command1->click();
        RegistrationPanel& panel = *main->Frame10;
        // The panel offers 13, one past the existing code 12.
        QCOMPARE(panel.Text11->text(), QStringLiteral("13"));
        typeText(panel.Text6, QStringLiteral("Nika"));
        typeText(panel.Text4, QStringLiteral("Sadri"));
        typeText(panel.Text5, QStringLiteral("27"));
        typeText(panel.Text7, QStringLiteral("MA"));
        panel.Combo1->setCurrentIndex(0);
        panel.Combo2->setCurrentIndex(1);
        panel.Combo3->setCurrentIndex(0);
        panel.Command8->click();
        QCOMPARE(folder.services().noticeTexts(), QStringList());

        folder.services().queueInput("13");
        QStringList visited;
        bool driven = false;
        // Command2 opens the test window modally and does not return until it closes. So the
        // window is driven from a zero-delay timer that fires inside the window's own event loop.
        QTimer::singleShot(0, this, [&] {
            auto* window = qobject_cast<FrmTest*>(QApplication::activeModalWidget());
            // Anything other than the test window leaves driven false, and the test fails.
            if (!window)
                return;
            window->Command1->click();
            for (int item = 1; item <= 31; ++item) {
                visited << window->Frame2->title();
                // Each item is answered with optionFor(item) and committed by Next. Past item 31,
                // the counter stays at 31 with the end notice.
                window->options().at(optionFor(item) - 1)->click();
                window->CmdNext->click();
            }
            driven = window->Text6->text() == QLatin1String("31");
            // The typed "a" is appended to the first name Nika, and Command5 stores it together
            // with the answers, as the FName check shows.
            typeText(window->Text3, QStringLiteral("a"));
            window->Command5->click();
        });
        // Should the window not be driven, it is closed so that the test ends.
        QTimer::singleShot(20000, this, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        main->Command2->click();

        QVERIFY(driven);
        QCOMPARE(visited.size(), 31);
        QCOMPARE(visited.last(), QStringLiteral("31"));
        QCOMPARE(folder.services().noticeTexts(), QStringList{kEnd});
        for (int item = 1; item <= 31; ++item)
            QCOMPARE(answerInFile(folder, "13", item), keyedFor(item));
        // Subject 12 never ran, so its answers stay empty.
        QCOMPARE(answerInFile(folder, "12", 1), QString());
        QCOMPARE(folder.scalar("SELECT FName FROM IDE WHERE Code = '13'").toString(),
                 QStringLiteral("Nikaa"));
        delete main;
    }

    // A key chooses a step as a click would: the same keyed value lands in the file.
    void digitKeysChooseTheSteps_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("keypad");
        QTest::newRow("1 on item 1") << 1 << "1" << "Option1" << "7" << false;
        QTest::newRow("7 on item 1") << 1 << "7" << "Option7" << "1" << false;
        QTest::newRow("Persian 3 on item 2") << 2 << QStringLiteral("۳") << "Option3" << "5" << false;
        QTest::newRow("Persian 7 on item 16") << 16 << QStringLiteral("۷") << "Option7" << "7" << false;
        QTest::newRow("Arabic-Indic 2 on item 24") << 24 << QStringLiteral("٢") << "Option2" << "2" << false;
        QTest::newRow("keypad 4 on item 5") << 5 << "4" << "Option4" << "4" << true;
    }
    void digitKeysChooseTheSteps()
    {
        QFETCH(int, item);
        QFETCH(QString, typed);
        QFETCH(QString, option);
        QFETCH(QString, stored);
        QFETCH(bool, keypad);
        StartedRun run;
        FrmTest& window = *run.window;
        window.Text6->setText(QString::number(item));
        window.Option1->setFocus();
        // The key is sent to the focused option as Key_unknown with its text only, as non-ASCII
        // digits arrive.
        QTest::sendKeyEvent(QTest::Click, window.focusWidget(), Qt::Key_unknown, typed,
                            keypad ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(checkedOptions(window), option);
        // The focus moves to the option that the key chose.
        QCOMPARE(window.focusWidget(), window.findChild<QWidget*>(option));
        window.CmdNext->click();
        QCOMPARE(answerInFile(run.folder, "5", item), stored);
    }

    void digitsInATextBoxAreTyping()
    {
        StartedRun run;
        FrmTest& window = *run.window;
        for (QLineEdit* box : {window.Text3, window.Text1}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_5);
            QTest::keyClick(box, Qt::Key_8); // no step has 8
            QVERIFY2(checkedOptions(window).isEmpty(), qPrintable(box->objectName()));
        }
        QCOMPARE(window.Text3->text(), QStringLiteral("سارا58"));
        QCOMPARE(window.Text1->text(), QStringLiteral("5")); // read-only
        window.CmdNext->click();
        // No option was chosen, so Next stores nothing for item 1.
        QCOMPARE(answerInFile(run.folder, "5", 1), QString());
        // The keys that are not steps do nothing outside a text box either.
        window.Option2->setFocus();
        QTest::keyClick(window.Option2, Qt::Key_8);
        QTest::keyClick(window.Option2, Qt::Key_0);
        // A digit held with Ctrl is not a step either.
        QTest::keyClick(window.Option2, Qt::Key_3, Qt::ControlModifier);
        QVERIFY(checkedOptions(window).isEmpty());
    }

    void upAndDownMoveTheChoice()
    {
        StartedRun run;
        FrmTest& window = *run.window;
        QStringList seen;
        const auto press = [&](Qt::Key key) {
            QTest::keyClick(window.focusWidget(), key);
            seen << checkedOptions(window);
        };
        press(Qt::Key_Down); // nothing chosen: the first step
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Up);
        QCOMPARE(seen, QStringList({"Option1", "Option2", "Option3", "Option2"}));
        window.CmdNext->click();
        // Option2 on item 1 stores 8 - 2 = 6.
        QCOMPARE(answerInFile(run.folder, "5", 1), QStringLiteral("6"));

        // On item 2, nothing chosen: Up takes the last step; the ends hold.
        seen.clear();
        window.Option1->setFocus();
        press(Qt::Key_Up);
        press(Qt::Key_Down);
        // Key 1 chooses Option1 without an entry in seen. The Up that follows stays on Option1,
        // the top end.
        QTest::keyClick(window.focusWidget(), Qt::Key_1);
        press(Qt::Key_Up);
        QCOMPARE(seen, QStringList({"Option7", "Option7", "Option1"}));
        // With the focus on a button the keys still answer.
        window.CmdBack->setFocus();
        QTest::keyClick(window.CmdBack, Qt::Key_Down);
        // Down from Option1 gives Option2.
        QCOMPARE(checkedOptions(window), QStringLiteral("Option2"));
        window.CmdBack->click();
        // Back commits item 2 before moving: Option2 stores 6.
        QCOMPARE(answerInFile(run.folder, "5", 2), QStringLiteral("6"));
        // Back on item 1, the focus follows the stored choice.
        QCOMPARE(window.focusWidget(), window.Option2);
    }

    // The captions are large enough to read and wholly shown, in every theme.
    void answerCaptionsAreLargeAndWhole_data()
    {
        QTest::addColumn<int>("theme");
        // Twelve rows, themes 0 to 11.
        for (int theme = 0; theme <= 11; ++theme)
            QTest::addRow("theme %d", theme) << theme;
    }
    void answerCaptionsAreLargeAndWhole()
    {
        QFETCH(int, theme);
        TestProgramFolder folder;
        // The theme is the TH value of every Theme row.
        folder.exec("UPDATE Theme SET TH = ?", {QString::number(theme)});
        folder.addSubject("5");
        folder.services().queueInput("5");
        std::unique_ptr<FrmTest> window = TestRun::open(folder.context(), nullptr);
        QVERIFY(window);
        window->show();
        window->Command1->click();
        const QRect inside = window->rect();
        QList<QWidget*> others = {window->CmdBack, window->CmdNext, window->Command5,
                                  window->SkinLbl5, window->Frame1, window->Text6};
        for (QRadioButton* option : window->options()) {
            const QString name = option->objectName();
            QVERIFY2(option->font().pointSizeF() >= 12, qPrintable(name));
            // Width at least the size hint means the caption is not cut off sideways.
            QVERIFY2(option->width() >= option->sizeHint().width(), qPrintable(name));
            // The caption's line fits the option's height.
            QVERIFY2(option->height() >= QFontMetrics(option->font()).height(), qPrintable(name));
            // The option's rectangle in the window's coordinates. It is compared with the window's
            // own rect, the answer frame and the geometry of the other controls.
            const QRect placed(option->mapTo(window.get(), QPoint(0, 0)), option->size());
            QVERIFY2(inside.contains(placed), qPrintable(name));
            QVERIFY2(window->Frame2->geometry().contains(placed), qPrintable(name));
            for (QWidget* other : others)
                QVERIFY2(!other->geometry().intersects(placed),
                         qPrintable(name + " and " + other->objectName()));
        }
        QVERIFY(inside.contains(window->Frame2->geometry()));
        for (QWidget* other : others)
            QVERIFY2(inside.contains(other->geometry()), qPrintable(other->objectName()));
        // The answer frame overlaps none of the three buttons.
        QVERIFY(!window->Frame2->geometry().intersects(window->Command5->geometry()));
        QVERIFY(!window->Frame2->geometry().intersects(window->CmdBack->geometry()));
        QVERIFY(!window->Frame2->geometry().intersects(window->CmdNext->geometry()));
        grab(window.get(), QStringLiteral("frmtest-theme-%1").arg(theme));
    }

    void backAtItemOneRestsThenRestarts()
    {
        StartedRun run;
        FrmTest& window = *run.window;
        const QString question = window.SkinLbl5->text();
        window.CmdBack->click();
        // Back on item 1 sets the counter to 0, keeps question 1 on screen and shows no notice.
        QCOMPARE(window.Text6->text(), QStringLiteral("0"));
        QCOMPARE(window.Frame2->title(), QStringLiteral("1"));
        QCOMPARE(window.SkinLbl5->text(), question);
        QCOMPARE(run.folder.services().noticeTexts(), QStringList());
        // An option chosen at rest still answers item 1.
        window.Option1->click();
        window.CmdBack->click();
        // Back from that rest, with item 1 answered, shows the start notice, returns to item 1 and
        // stores Option1 as 7.
        QCOMPARE(run.folder.services().noticeTexts(), QStringList{kStart});
        QCOMPARE(window.Text6->text(), QStringLiteral("1"));
        QCOMPARE(checkedOptions(window), QStringLiteral("Option1"));
        QCOMPARE(answerInFile(run.folder, "5", 1), QStringLiteral("7"));
    }

    void typedCounterPastTheEnd()
    {
        StartedRun run;
        FrmTest& window = *run.window;
        window.Text6->selectAll();
        // Selecting all first means that 4 replaces the 1.
        typeText(window.Text6, QStringLiteral("4"));
        QCOMPARE(window.Frame2->title(), QStringLiteral("4"));
        window.Option2->click(); // not committed yet
        typeText(window.Text6, QStringLiteral("5"));
        // The 5 makes 45, past the 31 items. The end notice shows, the counter falls to 31, and
        // item 4's pending Option2 is committed as 8 - 2 = 6.
        QCOMPARE(run.folder.services().noticeTexts(), QStringList{kEnd});
        QCOMPARE(window.Text6->text(), QStringLiteral("31"));
        QCOMPARE(window.Frame2->title(), QStringLiteral("31"));
        QCOMPARE(answerInFile(run.folder, "5", 4), QStringLiteral("6"));
    }

    void counterEdits()
    {
        StartedRun run;
        FrmTest& window = *run.window;
        typeText(window.Text6, QStringLiteral("x"));
        // A non-digit beeps once, shows the digits notice and restores 1.
        QCOMPARE(window.Text6->text(), QStringLiteral("1"));
        QCOMPARE(run.folder.services().noticeTexts(), QStringList{kDigits});
        QCOMPARE(run.folder.services().callsOf(ScriptedDesktopServices::Kind::Beep).size(), 1);
        typeText(window.Text6, QStringLiteral("6"));
        // A 6 appended to the 1 makes 16.
        QCOMPARE(window.Frame2->title(), QStringLiteral("16"));
        // Deleting the last character shows item 1.
        window.Text6->setText(QStringLiteral("7"));
        window.Text6->end(false);
        QTest::keyClick(window.Text6, Qt::Key_Backspace);
        QCOMPARE(window.Text6->text(), QStringLiteral("1"));
        QCOMPARE(window.Frame2->title(), QStringLiteral("1"));
        // Enter in the counter moves on, like Next.
        QTest::keyClick(window.Text6, Qt::Key_Return);
        QCOMPARE(window.Text6->text(), QStringLiteral("2"));
        // The age box takes digits only, three at most.
        window.Text5->clear();
        typeText(window.Text5, QStringLiteral("1a234"));
        // The letter brings a second notice, and the fourth digit is dropped.
        QCOMPARE(window.Text5->text(), QStringLiteral("123"));
        QCOMPARE(run.folder.services().noticeTexts().size(), 2);
    }

    // Visited items show their answer; an item skipped shows none and stays empty in the file.
    void revisitsAndLeavesUnansweredEmpty()
    {
        StartedRun run;
        FrmTest& window = *run.window;
        window.Option2->click();
        window.CmdNext->click();
        window.CmdNext->click();
        window.Option7->click();
        // Back commits item 3's Option7 before it shows item 2, which has no answer.
        window.CmdBack->click();
        QCOMPARE(checkedOptions(window), QString());
        window.CmdBack->click();
        QCOMPARE(checkedOptions(window), QStringLiteral("Option2"));
        window.Text6->setText(QStringLiteral("3"));
        // Setting the counter shows item 3's stored choice again.
        QCOMPARE(checkedOptions(window), QStringLiteral("Option7"));
        window.Command5->click();
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(answerInFile(run.folder, "5", 1), QStringLiteral("6"));
        // Item 2 was never answered, so its column stays null rather than empty text.
        QVERIFY(run.folder.scalar("SELECT \"2\" FROM Answer").isNull());
        QCOMPARE(answerInFile(run.folder, "5", 3), QStringLiteral("1"));
    }

    // A screen reader's action checks an option without a click: the choice is stored all the
    // same; showing a stored answer again keeps it.
    void choicesWithoutAClickAreStored()
    {
        StartedRun run;
        FrmTest& window = *run.window;
        window.Option3->toggle(); // what the accessibility action does
        window.CmdNext->click();
        window.Option1->toggle();
        window.Option2->toggle(); // a second choice replaces the first
        window.CmdBack->click();
        // Back from item 2 committed its Option2 and shows item 1's Option3 again.
        QCOMPARE(checkedOptions(window), QStringLiteral("Option3"));
        window.Command5->click();
        // Option3 on item 1 stores 5, and Option2 on item 2 stores 6.
        QCOMPARE(answerInFile(run.folder, "5", 1), QStringLiteral("5"));
        QCOMPARE(answerInFile(run.folder, "5", 2), QStringLiteral("6"));
    }

    void reversedItemsStoreTheOtherWay()
    {
        StartedRun run;
        FrmTest& window = *run.window;
        for (const QString item : {"15", "16", "24"}) {
            // Moving the counter commits the item it leaves, and Command5 commits the last one.
            window.Text6->setText(item);
            window.Option1->click();
        }
        window.Command5->click();
        QCOMPARE(answerInFile(run.folder, "5", 15), QStringLiteral("7"));
        QCOMPARE(answerInFile(run.folder, "5", 16), QStringLiteral("1"));
        // Item 15 is reversed, so Option1 stores 7. Items 16 and 24 store Option1 as 1.
        QCOMPARE(answerInFile(run.folder, "5", 24), QStringLiteral("1"));
    }

    // The close box keeps the answers chosen since the last commit; Esc is save and exit.
    void closingKeepsAnswers_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("close box") << false;
        QTest::newRow("Esc") << true;
    }
    void closingKeepsAnswers()
    {
        QFETCH(bool, escape);
        StartedRun run;
        FrmTest& window = *run.window;
        window.Option4->click();
        window.CmdNext->click();
        window.Option5->click(); // item 2: chosen, not yet committed
        if (escape)
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            window.close();
        QVERIFY(!window.isVisible());
        QCOMPARE(answerInFile(run.folder, "5", 1), QStringLiteral("4"));
        // Option5 on item 2 stores 3: closing committed the pending choice.
        QCOMPARE(answerInFile(run.folder, "5", 2), QStringLiteral("3"));
    }

    // A refused commit is reported in Persian and the answers stay pending until a commit
    // succeeds: Next stays on the item, whose answer stays on screen and is stored by the
    // next press; leaving asks, and trying again once the database takes them stores them.
    void refusedCommitLosesNothing()
    {
        StartedRun run;
        FrmTest& window = *run.window;
        auto& services = run.folder.services();
        // The trigger makes every update of Answer fail with the text 'disk refused', which the
        // message must carry.
        const char* refuse = "CREATE TRIGGER refuse BEFORE UPDATE ON Answer "
                             "BEGIN SELECT RAISE(ABORT, 'disk refused'); END";
        run.folder.exec(refuse);
        window.Option3->click();
        window.CmdNext->click();
        QCOMPARE(services.messageTexts().size(), 1);
        QVERIFY(services.messageTexts().first().startsWith(TestRunTexts::answersNotStored()));
        QVERIFY(services.messageTexts().first().contains("disk refused"));
        // The refused Next stays on item 1, with Option3 still chosen.
        QCOMPARE(window.Text6->text(), QStringLiteral("1"));
        QVERIFY(window.Option3->isChecked());
        run.folder.exec("DROP TRIGGER refuse");
        // With the trigger gone, the same press commits item 1 (Option3 stores 5) and moves on to
        // item 2.
        window.CmdNext->click();
        QCOMPARE(window.Text6->text(), QStringLiteral("2"));
        QCOMPARE(answerInFile(run.folder, "5", 1), QStringLiteral("5"));
        services.clear();
        run.folder.exec(refuse);
        window.Option6->click();
        // While the box is up, the window is still open and item 2 is still unstored. The handler
        // drops the trigger and answers Yes, so the retry stores Option6 as 2 and the window
        // closes.
        services.setOnCall([&](const ScriptedDesktopServices::Call& call) {
            if (call.kind != ScriptedDesktopServices::Kind::MessageBox)
                return;
            QVERIFY(window.isVisible());
            QCOMPARE(answerInFile(run.folder, "5", 2), QString());
            run.folder.exec("DROP TRIGGER refuse");
            services.queueAnswer(DesktopServices::Answer::Yes);
        });
        window.Command5->click();
        services.setOnCall({});
        QVERIFY(!window.isVisible());
        QCOMPARE(services.messageTexts().size(), 1);
        QCOMPARE(answerInFile(run.folder, "5", 1), QStringLiteral("5"));
        QCOMPARE(answerInFile(run.folder, "5", 2), QStringLiteral("2"));
    }

    // The subject deleted meanwhile (by another seat of a shared database): Next and Save say
    // so in Persian, without the choice to try again, and nothing recreates its rows.
    void subjectDeletedMeanwhile()
    {
        StartedRun run;
        FrmTest& window = *run.window;
        auto& services = run.folder.services();
        window.Option2->click();
        // Both rows go, as a delete made by another seat would remove them.
        run.folder.exec("DELETE FROM IDE");
        run.folder.exec("DELETE FROM Answer");
        window.CmdNext->click();
        QCOMPARE(services.messageTexts(), QStringList{TestRunTexts::subjectGone()});
        QCOMPARE(window.Text6->text(), QStringLiteral("1"));
        services.clear();
        window.Command5->click();
        QVERIFY(!window.isVisible());
        const auto boxes = services.callsOf(ScriptedDesktopServices::Kind::MessageBox);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, TestRunTexts::subjectGone());
        // Only an Ok button: there is no retry for a subject that is gone.
        QCOMPARE(boxes.first().buttons, DesktopServices::Buttons::Ok);
        // Neither table gains a row, so the failed commits did not recreate the subject.
        QCOMPARE(run.folder.scalar("SELECT count(*) FROM Answer").toInt(), 0);
        QCOMPARE(run.folder.scalar("SELECT count(*) FROM IDE").toInt(), 0);
    }

    // A database file that cannot be written (read-only, as when the connection was opened
    // while it was): every way out says so in Persian and offers to try again or to leave.
    // Trying again once the file can be written stores the answers on a new connection;
    // leaving closes the window and keeps the answers stored before.
    void readOnlyDatabaseCanAlwaysBeLeft_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("tryAgain");
        // Six rows: each of the three ways out, with a retry and with leaving.
        for (const char* way : {"save and exit", "Esc", "close box"}) {
            QTest::newRow(qPrintable(QString("%1, try again").arg(way))) << QString(way) << true;
            QTest::newRow(qPrintable(QString("%1, leave").arg(way))) << QString(way) << false;
        }
    }
    void readOnlyDatabaseCanAlwaysBeLeft()
    {
        QFETCH(QString, way);
        QFETCH(bool, tryAgain);
        StartedRun run;
        FrmTest& window = *run.window;
        auto& services = run.folder.services();
        window.Option4->click();
        window.CmdNext->click(); // item 1 stored
        window.Option5->click(); // item 2 chosen, not yet stored

        const QString database = run.folder.context().mainDatabase();
        // The file is made unwritable only after item 1 is stored, so that answer must survive
        // either choice.
        UnwritableFile readOnly(database);
        if (!readOnly.isRefusing())
            QSKIP("this file system cannot make a file refuse writes");
        run.folder.closeConnections(); // the next connection opens the file read-only
        services.clear();
        // A retry releases the file inside the handler, before Yes is answered, so the retry meets
        // a writable file. Leaving answers No instead.
        services.setOnCall([&](const ScriptedDesktopServices::Call& call) {
            if (call.kind != ScriptedDesktopServices::Kind::MessageBox)
                return;
            QVERIFY(window.isVisible());
            if (tryAgain)
                readOnly.release();
            services.queueAnswer(tryAgain ? DesktopServices::Answer::Yes
                                          : DesktopServices::Answer::No);
        });
        if (way == "save and exit")
            window.Command5->click();
        else if (way == "Esc")
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            window.close();
        services.setOnCall({});
        // This releases the file for the leave rows. For the retry rows it does nothing, because
        // the file was already released.
        readOnly.release();

        QVERIFY(!window.isVisible());
        const auto boxes = services.callsOf(ScriptedDesktopServices::Kind::MessageBox);
        QCOMPARE(boxes.size(), 1);
        // The first line names the failure, and the second gives the read-only meaning as SQLite's
        // code describes it. The text ends with the question to retry or leave.
        const QStringList lines = boxes.first().text.split('\n');
        QCOMPARE(lines.first(), TestRunTexts::answersNotStored());
        QCOMPARE(lines.at(1), Database::describeFailure(SQLITE_READONLY));
        QVERIFY(boxes.first().text.endsWith(TestRunTexts::retryOrLeave()));
        QCOMPARE(boxes.first().buttons, DesktopServices::Buttons::YesNo);
        QCOMPARE(answerInFile(run.folder, "5", 1), QStringLiteral("4"));
        QCOMPARE(answerInFile(run.folder, "5", 2), tryAgain ? QStringLiteral("3") : QString());
    }

    void secondRunShowsEarlierAnswers()
    {
        StartedRun run({{"1", "7"}, {"16", "7"}});
        FrmTest& window = *run.window;
        // The stored 7 on item 1 shows as Option1, because 7 is 8 - 1. Item 16 is unreversed, so
        // its 7 shows as Option7.
        QCOMPARE(checkedOptions(window), QStringLiteral("Option1"));
        window.Text6->setText(QStringLiteral("16"));
        QCOMPARE(checkedOptions(window), QStringLiteral("Option7"));
        window.Text6->setText(QStringLiteral("1"));
        window.Option6->click();
        window.Command5->click();
        // The new Option6 replaces item 1's answer with 2, and item 16 keeps its 7.
        QCOMPARE(answerInFile(run.folder, "5", 1), QStringLiteral("2"));
        QCOMPARE(answerInFile(run.folder, "5", 16), QStringLiteral("7"));
    }
};

QTEST_MAIN(TestFrmTest)
#include "test_frmtest.moc"
