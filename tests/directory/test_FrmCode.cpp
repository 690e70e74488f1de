// The subject directory driven offscreen: filters, name lists, delete, group table, leaving.
#include "ColonSide.h"
#include "CsvReadBack.h"
#include "Frm1.h"
#include "FrmCode.h"
#include "FrmCodeTexts.h"
#include "ReportPreview.h"
#include "ResultReports.h"
#include "SubjectList.h"
#include "TestProgramFolder.h"
#include "Windows.h"
#include "TypeText.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using Kind = ScriptedDesktopServices::Kind;
using Answer = DesktopServices::Answer;

namespace {

// Code, first name, last name, group.
const QList<QStringList> subjects = {
    {"1", "علی", "رضایی", "A"},
    {"2", "مریم", "احمدی", "B"},
    {"3", "علی", "کریمی", "B"},
    {"4", "Sean", "O'Brien", "C"},
    {"5", "زهرا", "رضایی", "B"},
    {"O'7", "رضا", "محمدی", "D"},
    // A first name that begins another ("علی"): a filter must match whole names only.
    {"6", "علیرضا", "نوری", "E"},
};

// Reads one column of the list row by row, in the list's own order, so a wrong order fails the
// comparison as surely as a wrong code.
QStringList column(const SubjectList* list, SubjectList::Column col)
{
    QStringList texts;
    for (int row = 0; row < list->rowCount(); ++row)
        texts << list->text(row, col);
    return texts;
}

// Keeps repeated entries, which matters because the first-name list holds "علی" twice.
QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

// Each test gets a fresh program folder holding the seven subjects above; cleanup closes every
// window before the folder goes.
class TestFrmCode : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    // Counts calls to the main-window factory, so the leaving tests can see that the directory
    // hands back to the main window exactly once.
    int m_mainShown = 0;

    // The window is shown and left unowned; cleanup closes it along with every other window.
    FrmCode* open()
    {
        auto* window = new FrmCode(m_folder->context());
        window->show();
        return window;
    }

    QComboBox* box(FrmCode* window, const QString& name)
    {
        return window->findChild<QComboBox*>(name);
    }

    // The code is bound as a parameter, so a code with an apostrophe such as "O'7" needs no
    // quoting.
    int ideRows(const QString& code)
    {
        return m_folder->scalar("SELECT count(*) FROM IDE WHERE Code = ?", {code}).toInt();
    }
    int answerRows(const QString& code)
    {
        return m_folder->scalar("SELECT count(*) FROM Answer WHERE Code = ?", {code}).toInt();
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        QVERIFY(m_folder->isValid());
        // Subjects are added in list order, the order the grid is expected to show.
        for (const QStringList& s : subjects)
            m_folder->addSubject(s[0], {{"FName", s[1]}, {"LName", s[2]}, {"Group", s[3]}});
        m_mainShown = 0;
        // A counter replaces the main window, so leaving the directory opens no real window.
        m_folder->context().setMainWindowFactory([this] { ++m_mainShown; });
    }
    void cleanup()
    {
        // Windows go first, because they were built on the folder's context.
        closeAllWindows();
        m_folder.reset();
    }

    void openingShowsEveryRowAndEmptyBoxes()
    {
        // Theme 3 names a skin, so the opened window must carry a skin name.
        m_folder->exec("UPDATE Theme SET TH = '3'");
        FrmCode* window = open();
        QCOMPARE(window->windowTitle(), FrmCodeTexts::caption());
        QCOMPARE(window->property("korvelindSkin").toString().isEmpty(), false);
        // The grid keeps the order of registration, not a sorted order: "O'7" comes before "6".
        QCOMPARE(column(window->Adodc2, SubjectList::CodeColumn),
                 QStringList({"1", "2", "3", "4", "5", "O'7", "6"}));
        QCOMPARE(window->DataGrid1->model()->rowCount(), 7);
        for (QComboBox* b : {window->DataCombo6, window->DataCombo1, window->Combo3})
            QCOMPARE(b->currentText(), QString());
        // The first-name list shows every subject's name, duplicates included.
        QCOMPARE(items(window->DataCombo6),
                 QStringList({"علی", "مریم", "علی", "Sean", "زهرا", "رضا", "علیرضا"}));
        // The group box offers the letters A to G, even F and G, which no subject has.
        QCOMPARE(items(window->Combo3), QStringList({"A", "B", "C", "D", "E", "F", "G"}));
        QCOMPARE(window->Text5->text(), QString());
    }

    // Each step: "pick" (choose a list entry: text change and click), "type" (keys typed
    // into the box) or "erase" (the user empties the box with Backspace).
    void filters_data()
    {
        QTest::addColumn<QStringList>("steps"); // action:box:value
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("firstNames");
        QTest::addColumn<QStringList>("lastNames");
        QTest::addColumn<QStringList>("boxTexts"); // DataCombo6, DataCombo1, Combo3

        // Choosing group B filters the grid and both name lists to subjects 2, 3 and 5.
        QTest::newRow("group B narrows the grid and both name lists")
            << QStringList{"pick:Combo3:B"} << QStringList{"2", "3", "5"}
            << QStringList{"مریم", "علی", "زهرا"} << QStringList{"احمدی", "کریمی", "رضایی"}
            << QStringList{"", "", "B"};
        // A name chosen after a group replaces the group filter and empties the group box, so
        // subject 1 of group A returns.
        QTest::newRow("a first name after a group replaces the group filter")
            << QStringList{"pick:Combo3:B", "pick:DataCombo6:علی"} << QStringList{"1", "3"}
            << QStringList{"علی", "علی"} << QStringList{"رضایی", "کریمی"}
            << QStringList{"علی", "", ""};
        QTest::newRow("typed last name")
            << QStringList{"type:DataCombo1:رضایی"} << QStringList{"1", "5"}
            << QStringList{"علی", "زهرا"} << QStringList{"رضایی", "رضایی"}
            << QStringList{"", "رضایی", ""};
        QTest::newRow("a last name with an apostrophe")
            << QStringList{"pick:Combo3:C", "type:DataCombo1:O'Brien"} << QStringList{"4"}
            << QStringList{"Sean"} << QStringList{"O'Brien"} << QStringList{"", "O'Brien", ""};
        // A value no subject has empties the grid and both lists but stays in its box.
        QTest::newRow("a value matching nothing empties grid and lists")
            << QStringList{"type:DataCombo6:xyz"} << QStringList{} << QStringList{}
            << QStringList{} << QStringList{"xyz", "", ""};
        // Choosing a group after a failed name filter empties the name box and shows that group's
        // rows.
        QTest::newRow("a group letter brings rows back")
            << QStringList{"type:DataCombo6:xyz", "pick:Combo3:D"} << QStringList{"O'7"}
            << QStringList{"رضا"} << QStringList{"محمدی"} << QStringList{"", "", "D"};
        // Erasing a name does not bring every row back: it filters for an empty name, which no
        // subject has.
        QTest::newRow("an emptied name box filters for an empty name")
            << QStringList{"pick:DataCombo6:مریم", "erase:DataCombo6"} << QStringList{}
            << QStringList{} << QStringList{} << QStringList{"", "", ""};
        QTest::newRow("a typed group letter that no subject has")
            << QStringList{"type:Combo3:G"} << QStringList{} << QStringList{} << QStringList{}
            << QStringList{"", "", "G"};
    }

    // The filter captions (" :نام") show their colon next to their boxes.
    void filterCaptionsPutTheirColonBesideTheBox()
    {
        // The check covers each of the three filter captions.
        FrmCode* window = open();
        for (const QLabel* label : {window->SkinLabel21_0, window->SkinLabel21_1,
                                    window->SkinLabel21_2})
            QVERIFY2(colonStandsLeft(label), qPrintable(label->text()));
    }

    void filters()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, firstNames);
        QFETCH(QStringList, lastNames);
        QFETCH(QStringList, boxTexts);

        FrmCode* window = open();
        for (const QString& step : steps) {
            const QStringList parts = step.split(':');
            QComboBox* target = box(window, parts[1]);
            QVERIFY(target);
            // setCurrentIndex alone does not send activated, which stands for a user's choice, so
            // the test sends it to play the click.
            if (parts[0] == "pick") {
                const int index = target->findText(parts[2]);
                QVERIFY2(index >= 0, qPrintable(step));
                target->setCurrentIndex(index);
                emit target->activated(index);
            } else if (parts[0] == "type") {
                // Focus first, so the typed keys reach the box's line edit.
                target->lineEdit()->setFocus();
                typeText(target->lineEdit(), parts[2]);
            } else {
                // With the cursor at the end, each Backspace is its own edit, until the box is
                // empty.
                target->lineEdit()->setFocus();
                target->lineEdit()->end(false);
                while (!target->currentText().isEmpty())
                    QTest::keyClick(target->lineEdit(), Qt::Key_Backspace);
            }
        }
        QCOMPARE(column(window->Adodc2, SubjectList::CodeColumn), codes);
        QCOMPARE(window->DataGrid1->model()->rowCount(), codes.size());
        QCOMPARE(items(window->DataCombo6), firstNames);
        QCOMPARE(items(window->DataCombo1), lastNames);
        QCOMPARE(QStringList({window->DataCombo6->currentText(), window->DataCombo1->currentText(),
                              window->Combo3->currentText()}),
                 boxTexts);
        // Whatever the filter, the group box keeps all seven letters.
        QCOMPARE(items(window->Combo3).size(), 7);
    }

    void typingKeepsTheTypedTextAndCursor()
    {
        FrmCode* window = open();
        QLineEdit* edit = window->DataCombo6->lineEdit();
        edit->setFocus();
        typeText(edit, "علی");
        QCOMPARE(window->DataCombo6->currentText(), QString("علی"));
        // The cursor stays after the third letter, so filtering on each key does not move it.
        QCOMPARE(edit->cursorPosition(), 3);
        // Only subjects 1 and 3 match; "علیرضا" only begins with the typed name, so it is left
        // out.
        QCOMPARE(window->Adodc2->rowCount(), 2);
        // Enter picks the matching entry of the list: same text, same rows.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(window->DataCombo6->currentText(), QString("علی"));
        QCOMPARE(window->Adodc2->rowCount(), 2);
        // After filtering, the list holds only the two matching entries.
        QCOMPARE(window->DataCombo6->count(), 2);
        edit->end(false);
        // A letter typed in the middle stays where it was typed.
        edit->setCursorPosition(1);
        // The letter goes in at position 1, giving "عxلی" with the cursor after it, and no subject
        // matches.
        typeText(edit, "x");
        QCOMPARE(window->DataCombo6->currentText(), QString("عxلی"));
        QCOMPARE(edit->cursorPosition(), 2);
        QCOMPARE(window->Adodc2->rowCount(), 0);
    }

    void deleteByCode_data()
    {
        // The setup text names a change made to the data before the window opens.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("answer"); // -1: no question expected
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<bool>("errorBox");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QStringList>("gridCodes");

        const QStringList all{"1", "2", "3", "4", "5", "O'7", "6"};
        // An empty code gets only a notice; no question is asked and nothing is deleted.
        QTest::newRow("empty code") << "" << "" << -1 << QStringList{FrmCodeTexts::noCode()}
                                    << false << false << all;
        QTest::newRow("unknown code") << "" << "99" << -1
                                      << QStringList{FrmCodeTexts::unknownCode()} << false
                                      << false << all;
        // Codes are stored without surrounding blanks and looked up the same way.
        QTest::newRow("blanks around the code")
            << "" << " 2 " << int(Answer::Yes) << QStringList{FrmCodeTexts::deleted()} << false
            << true << QStringList{"1", "3", "4", "5", "O'7", "6"};
        QTest::newRow("yes") << "" << "2" << int(Answer::Yes)
                             << QStringList{FrmCodeTexts::deleted()} << false << true
                             << QStringList{"1", "3", "4", "5", "O'7", "6"};
        QTest::newRow("no") << "" << "2" << int(Answer::No) << QStringList{} << false << false
                            << all;
        QTest::newRow("code with an apostrophe")
            << "" << "O'7" << int(Answer::Yes) << QStringList{FrmCodeTexts::deleted()} << false
            << true << QStringList{"1", "2", "3", "4", "5", "6"};
        // After the delete the grid still shows only group B, without subject 3.
        QTest::newRow("group filter stays in force")
            << "pick group B" << "3" << int(Answer::Yes) << QStringList{FrmCodeTexts::deleted()}
            << false << true << QStringList{"2", "5"};
        // The subject row goes all the same; the missing answer row is reported.
        QTest::newRow("missing answer row")
            << "no answer row" << "2" << int(Answer::Yes) << QStringList{} << true << false
            << QStringList{"1", "3", "4", "5", "O'7", "6"};
        // A trigger makes every answer delete fail; the subject row must not be left deleted
        // either.
        QTest::newRow("refused answer delete stores nothing")
            << "answer locked" << "2" << int(Answer::Yes) << QStringList{} << true << false
            << all;
        // The refusal only comes at commit, after both deletes have run, and yet neither may be
        // kept.
        QTest::newRow("refused commit stores nothing")
            << "commit refused" << "2" << int(Answer::Yes) << QStringList{} << true << false
            << all;
    }

    void deleteByCode()
    {
        QFETCH(QString, setup);
        QFETCH(QString, code);
        QFETCH(int, answer);
        QFETCH(QStringList, notices);
        QFETCH(bool, errorBox);
        QFETCH(bool, deleted);
        QFETCH(QStringList, gridCodes);

        // Only the answer row goes, so the subject is left with its IDE row alone.
        if (setup == "no answer row")
            m_folder->exec("DELETE FROM Answer WHERE Code = ?", {code});
        // RAISE(ABORT) makes every delete on Answer fail with this message.
        if (setup == "answer locked")
            m_folder->exec("CREATE TRIGGER keep BEFORE DELETE ON Answer "
                           "BEGIN SELECT RAISE(ABORT, 'answer rows are locked'); END");
        if (setup == "commit refused") {
            // A row elsewhere still refers to the subject: the check at commit refuses it.
            m_folder->exec("PRAGMA foreign_keys = ON");
            m_folder->exec("CREATE TABLE Ref (Code TEXT REFERENCES IDE (Code) "
                           "DEFERRABLE INITIALLY DEFERRED)");
            m_folder->exec("INSERT INTO Ref VALUES (?)", {code});
        }
        // Counted after the setup, so in the "no answer row" case the count already lacks the
        // deleted row.
        const int answersBefore = m_folder->scalar("SELECT count(*) FROM Answer").toInt();

        FrmCode* window = open();
        // Made active so the focus check at the end can see Text5 holding focus.
        QApplication::setActiveWindow(window);
        if (setup == "pick group B") {
            window->Combo3->setCurrentIndex(window->Combo3->findText("B"));
            emit window->Combo3->activated(window->Combo3->currentIndex());
        }
        auto& services = m_folder->services();
        // An answer is queued only in rows that expect the delete question.
        if (answer >= 0)
            services.queueAnswer(Answer(answer));
        // The record of calls is emptied, so only what the click brings is compared.
        services.clear();
        window->Text5->setText(code);
        QTest::mouseClick(window->Command2, Qt::LeftButton);

        QCOMPARE(services.noticeTexts(), notices);
        const auto boxes = services.callsOf(Kind::MessageBox);
        // Expected: the question box when one is asked, plus the error box when a fault is
        // reported.
        QCOMPARE(boxes.size(), (answer >= 0 ? 1 : 0) + (errorBox ? 1 : 0));
        if (answer >= 0) {
            // The question starts with the confirmation text on its own line; the subject's name
            // follows.
            QVERIFY(boxes[0].text.startsWith(FrmCodeTexts::confirmDelete() + QLatin1Char('\n')));
            QCOMPARE(boxes[0].title, QString("Korvelind"));
            QCOMPARE(boxes[0].buttons, DesktopServices::Buttons::YesNo);
            QCOMPARE(boxes[0].icon, DesktopServices::Icon::None);
        }
        if (errorBox) {
            QCOMPARE(boxes.last().title, FrmCodeTexts::errorTitle());
            QCOMPARE(boxes.last().icon, DesktopServices::Icon::Warning);
            // Ours, in Persian: what was not done comes first, the database's words only after.
            const QString firstLines = setup == "no answer row"
                                           ? FrmCodeTexts::noAnswerRow().arg(code)
                                           : FrmCodeTexts::notDeleted();
            QVERIFY2(boxes.last().text.startsWith(firstLines), qPrintable(boxes.last().text));
        }
        // The subject row also goes when its answer row was already missing.
        const bool subjectRowGone = deleted || setup == "no answer row";
        QCOMPARE(m_folder->scalar("SELECT count(*) FROM IDE").toInt(),
                 subjectRowGone ? int(subjects.size()) - 1 : int(subjects.size()));
        QCOMPARE(m_folder->scalar("SELECT count(*) FROM Answer").toInt(),
                 deleted ? answersBefore - 1 : answersBefore);
        if (deleted)
            QCOMPARE(ideRows(code) + answerRows(code), 0);
        QCOMPARE(column(window->Adodc2, SubjectList::CodeColumn), gridCodes);
        // After a delete the code box is emptied and focused for the next code; otherwise the code
        // stays for the user to correct.
        if (deleted) {
            QCOMPARE(window->Text5->text(), QString());
            QVERIFY(window->Text5->hasFocus());
        } else {
            QCOMPARE(window->Text5->text(), code);
        }
    }

    // The question names the subject on a line of its own; a code typed in Persian or
    // Arabic-Indic digits finds the subject stored with ASCII digits.
    void deleteQuestionNamesTheSubject_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("named");
        QTest::newRow("ASCII code, no")
            << "2" << int(Answer::No) << QStringLiteral("کد آزمودني 2، مریم احمدی");
        // The Persian "۳" finds subject 3, stored with an ASCII digit.
        QTest::newRow("Persian digit, no")
            << QStringLiteral("۳") << int(Answer::No) << QStringLiteral("کد آزمودني 3، علی کریمی");
        // The Arabic-Indic "٥" finds subject 5, and Yes deletes it.
        QTest::newRow("Arabic-Indic digit, yes")
            << QStringLiteral("٥") << int(Answer::Yes) << QStringLiteral("کد آزمودني 5، زهرا رضایی");
        QTest::newRow("code with an apostrophe, no")
            << "O'7" << int(Answer::No) << QStringLiteral("کد آزمودني O'7، رضا محمدی");
    }
    void deleteQuestionNamesTheSubject()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QString, named);
        FrmCode* window = open();
        auto& services = m_folder->services();
        services.queueAnswer(Answer(answer));
        window->Text5->setText(typed);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        const auto boxes = services.callsOf(Kind::MessageBox);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, FrmCodeTexts::confirmDelete() + QLatin1Char('\n') + named);
        const int left = m_folder->scalar("SELECT count(*) FROM IDE").toInt();
        // One subject fewer after Yes, none after No.
        QCOMPARE(left, answer == int(Answer::Yes) ? int(subjects.size()) - 1 : int(subjects.size()));
    }

    void groupReport_data()
    {
        QTest::addColumn<QString>("group");
        // Each expected row holds a running number from 1, then the code and the group.
        QTest::addColumn<QList<QStringList>>("rows"); // row number, code, group
        QTest::newRow("no group") << "" << QList<QStringList>{};
        QTest::newRow("group B") << "B"
                                 << QList<QStringList>{{"1", "2", "B"}, {"2", "3", "B"},
                                                       {"3", "5", "B"}};
        // A typed letter that no subject has still opens no report.
        QTest::newRow("typed group nobody has") << "G" << QList<QStringList>{};
    }

    void groupReport()
    {
        QFETCH(QString, group);
        QFETCH(QList<QStringList>, rows);
        // The clinic name and address are set in Theme, so the page can be checked for what it
        // prints of them.
        m_folder->exec("UPDATE Theme SET Name = ?, Adress = ?",
                       {QStringLiteral("کلينيک آرامش"), QStringLiteral("تهران، خيابان يک")});
        FrmCode* window = open();
        if (!group.isEmpty()) {
            window->Combo3->lineEdit()->setFocus();
            // The letter is typed, not chosen, so the report must use the box's text.
            typeText(window->Combo3->lineEdit(), group);
        }
        m_folder->services().clear();
        QTest::mouseClick(window->Command1, Qt::LeftButton);

        // With no group the report opens nothing and only a notice is given.
        const QList<Report::Preview*> previews = ResultReports::openPreviews();
        if (group.isEmpty()) {
            QCOMPARE(m_folder->services().noticeTexts(),
                     QStringList{FrmCodeTexts::noGroup()});
            QVERIFY(previews.isEmpty());
            return;
        }
        QVERIFY(m_folder->services().noticeTexts().isEmpty());
        QCOMPARE(previews.size(), 1);
        const Report::Page page = previews[0]->page(0);
        QList<QStringList> printed;
        for (const QStringList& row : page.detailRows())
            printed << QStringList{row.value(0), row.value(1), row.value(2)};
        QCOMPARE(printed, rows);
        // The address reaches the page's footer label, while the heading label must not carry the
        // clinic name.
        QCOMPARE(page.texts("Section5", "Label14"), QStringList{"تهران، خيابان يک"});
        QVERIFY(!page.texts("Section4", "Label9").join("").contains("کلينيک"));
    }

    void exportToCsv_data()
    {
        // With no step the grid is left unfiltered.
        QTest::addColumn<QString>("step"); // pick:box:value, or nothing: every subject
        QTest::addColumn<QString>("target"); // inside the program folder; "" cancels the dialog
        QTest::addColumn<QStringList>("codes"); // written, or "-" when the file cannot be
        // "all" has no extension, so the file written is "all.csv".
        QTest::newRow("every subject") << "" << "all" << QStringList{"1", "2", "3", "4", "5", "O'7", "6"};
        QTest::newRow("the group shown") << "Combo3:B" << "b.csv" << QStringList{"2", "3", "5"};
        QTest::newRow("the first name shown") << "DataCombo6:علی" << "ali.csv"
                                              << QStringList{"1", "3"};
        QTest::newRow("dialog cancelled") << "" << "" << QStringList{};
        // The folder is missing, so writing fails and no file must appear.
        QTest::newRow("folder that does not exist") << "" << "missing/x.csv" << QStringList{"-"};
    }

    // An existing file is replaced only when the user agrees; "No" leaves it as it was.
    void exportAsksBeforeReplacing_data()
    {
        QTest::addColumn<QString>("chosen"); // the name given in the dialog
        QTest::addColumn<int>("answer");
        QTest::newRow("kept") << "old.csv" << int(Answer::No);
        // "old" gets ".csv" added and so meets the existing old.csv, which brings the question
        // too.
        QTest::newRow("kept, extension added") << "old" << int(Answer::No);
        QTest::newRow("replaced") << "old.csv" << int(Answer::Yes);
    }

    void exportAsksBeforeReplacing()
    {
        QFETCH(QString, chosen);
        QFETCH(int, answer);
        // An earlier export sits in the program folder before the window opens.
        const QString existing = QDir(m_folder->path()).filePath("old.csv");
        QFile old(existing);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier export\n");
        old.close();
        FrmCode* window = open();
        ScriptedDesktopServices& services = m_folder->services();
        services.clear();
        // The dialog returns the chosen name, and the answer then goes to the replace question.
        services.queueFileName(QDir(m_folder->path()).filePath(chosen));
        services.queueAnswer(Answer(answer));
        QTest::mouseClick(window->Command7, Qt::LeftButton);

        QCOMPARE(services.messageTexts().size(), 1);
        // The question names the existing file with native separators.
        QVERIFY(services.messageTexts()[0].contains(QDir::toNativeSeparators(existing)));
        QVERIFY(old.open(QIODevice::ReadOnly));
        const QByteArray content = old.readAll();
        if (Answer(answer) == Answer::No) {
            QCOMPARE(content, QByteArray("earlier export\n"));
            QVERIFY(services.noticeTexts().isEmpty());
        } else {
            // A replaced file starts with the header, whose first field is "Code".
            QVERIFY(content.contains("Code"));
            QCOMPARE(services.noticeTexts().size(), 1);
        }
    }

    // The subjects the grid shows go to the file chosen in the save dialog.
    void exportToCsv()
    {
        QFETCH(QString, step);
        QFETCH(QString, target);
        QFETCH(QStringList, codes);
        FrmCode* window = open();
        if (!step.isEmpty()) {
            QComboBox* filter = box(window, step.section(':', 0, 0));
            // section(':', 1) takes the rest of the step as the text to choose.
            filter->setCurrentIndex(filter->findText(step.section(':', 1)));
            emit filter->activated(filter->currentIndex());
        }
        ScriptedDesktopServices& services = m_folder->services();
        services.clear();
        // An empty name plays a cancelled dialog.
        const QString path = target.isEmpty() ? QString() : QDir(m_folder->path()).filePath(target);
        services.queueFileName(path);
        QTest::mouseClick(window->Command7, Qt::LeftButton);

        const auto dialogs = services.callsOf(Kind::SaveFile);
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0].filter, FrmCodeTexts::csvFilter());
        // The button works again after the export, whether or not it wrote anything.
        QVERIFY(window->Command7->isEnabled());
        if (target.isEmpty()) {
            QVERIFY(services.messageTexts().isEmpty() && services.noticeTexts().isEmpty());
            return;
        }
        // A name without an extension gets ".csv".
        const QString written = QFileInfo(path).suffix().isEmpty() ? path + ".csv" : path;
        if (codes == QStringList{"-"}) {
            QCOMPARE(services.messageTexts().size(), 1);
            QVERIFY(services.messageTexts()[0].startsWith(
                FrmCodeTexts::exportFailed().section('%', 0, 0)));
            QVERIFY(services.messageTexts()[0].contains(QDir::toNativeSeparators(written)));
            QVERIFY(!QFile::exists(written));
            return;
        }
        QCOMPARE(services.noticeTexts(),
                 QStringList{FrmCodeTexts::exported().arg(codes.size())});
        // The file is read back as a spreadsheet program would; the first row is the header, and
        // each later row starts with its code.
        const QList<QStringList> rows = readCsvBack(written);
        QStringList listed;
        for (const QStringList& row : rows.mid(1))
            listed << row.value(0);
        QCOMPARE(listed, codes);
    }

    // Every control of the window, the export button included, has a place of its own and
    // room for its caption.
    void controlsDoNotOverlap()
    {
        FrmCode* window = open();
        QList<QWidget*> controls;
        // Only visible direct children count, as laid out in the window.
        for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                controls << child;
        QVERIFY(controls.contains(window->Command7));
        // Each control must lie inside the window, and each pair is checked once for overlap.
        for (int i = 0; i < controls.size(); ++i) {
            QVERIFY(window->rect().contains(controls[i]->geometry()));
            for (int j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                         qPrintable(controls[i]->objectName() + " / " + controls[j]->objectName()));
        }
        // The export button is wide enough for its caption.
        QVERIFY(window->Command7->sizeHint().width() <= window->Command7->width());
        QCOMPARE(window->Command7->text(), FrmCodeTexts::exportButton());
        // A picture of the window is left in the temporary folder for a person to look at.
        window->grab().save(QDir::temp().filePath("korvelind-FrmCode.png"));
    }

    void leaving_data()
    {
        QTest::addColumn<QString>("how");
        // The widget named after "esc:" gets the Escape key.
        QTest::newRow("Esc in the code box") << "esc:Text5";
        QTest::newRow("Esc in a name box") << "esc:DataCombo6";
        QTest::newRow("exit button") << "button";
        QTest::newRow("close box") << "close";
    }

    void leaving()
    {
        QFETCH(QString, how);
        QPointer<FrmCode> window = open();
        QApplication::setActiveWindow(window);
        if (how == "button") {
            QTest::mouseClick(window->Command6, Qt::LeftButton);
        } else if (how == "close") {
            window->close();
        } else {
            // mid(4) drops the "esc:" prefix, leaving the widget's object name.
            QWidget* target = window->findChild<QWidget*>(how.mid(4));
            if (auto* combo = qobject_cast<QComboBox*>(target))
                target = combo->lineEdit();
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
        }
        // Posted deletes are run now, so a window removed with a deferred delete is gone and the
        // pointer reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        QCOMPARE(m_mainShown, 1);
    }

    void mainWindowHandsOverAndComesBack()
    {
        QPointer<Frm1> main;
        // This test builds a real main window in place of the counter.
        m_folder->context().setMainWindowFactory(
            [&] { main = Frm1::showNew(m_folder->context()); });
        m_folder->context().showMainWindow();
        QVERIFY(main);
        QPointer<Frm1> first = main;
        // Command4 hands over to the directory, and the first main window is deleted.
        QTest::mouseClick(main->Command4, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        FrmCode* directory = nullptr;
        // The visible directory is found among the top-level windows, since the main window made
        // it.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<FrmCode*>(widget); candidate && candidate->isVisible())
                directory = candidate;
        QVERIFY(directory);
        QCOMPARE(directory->Adodc2->rowCount(), subjects.size());
        QTest::keyClick(directory, Qt::Key_Escape);
        // Escape on the directory calls the factory, which puts a new main window in main.
        QVERIFY(main && main->isVisible());
        // The factory captures the local main by reference, so it is replaced before the test
        // returns and cleanup closes the windows.
        m_folder->context().setMainWindowFactory([] {});
    }
};

QTEST_MAIN(TestFrmCode)
#include "test_FrmCode.moc"
