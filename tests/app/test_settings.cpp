// The settings panel driven offscreen: menu, clinic name and address, question editor,
// logo switch and the logo tool.
#include "ClinicPanel.h"
#include "ColonSide.h"
#include "Database.h"
#include "Frm1.h"
#include "QuestionEditorPanel.h"
#include "SettingsMenuPanel.h"
#include "SettingsTexts.h"
#include "Store.h"
#include "ShowMainWindow.h"
#include "TestProgramFolder.h"
#include "Windows.h"
#include "ThemeListPanel.h"
#include "Twips.h"
#include "TypeText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <sqlite3.h>

using Kind = ScriptedDesktopServices::Kind;

// Slots share the folder and window members: init makes a fresh folder, and cleanup closes every
// window and drops the folder. A slot may therefore open, reload and close the main window freely.
class TestSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    // QPointer clears itself when the window is deleted, so the member never points at a deleted
    // window after a reload.
    QPointer<Frm1> m_main;

    Frm1* showMain() { return showMainWindow(*m_folder, m_main); }

    // Closes the main window silently and loads a new one.
    Frm1* reloadMain()
    {
        // Silent mode is set before close, so closing raises no message. The posted deferred
        // deletions then run at once, so the old window is gone before the new one loads the same
        // files.
        m_main->setExitMode(Frm1::ExitMode::Silent);
        m_main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return showMain();
    }

    QString wording(const QString& id)
    {
        // The id is bound as a parameter rather than pasted into the SQL.
        return m_folder->scalar("SELECT QUs FROM QU WHERE ID = ?", {id}).toString();
    }

    int storedCheck1()
    {
        // check1 lives in the Theme table of the separate settings database, not the main one.
        QSqlQuery query(Database::connection(m_folder->context().settingsDatabase()));
        if (!query.exec("SELECT check1 FROM Theme") || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    // Reads the chart switch through the store's clinic settings rather than through SQL.
    bool chartSwitchStored() { return m_folder->context().store().clinicSettings().value.showChart; }

    QuestionEditorPanel* openEditor(Frm1* main)
    {
        // Command9 opens the settings menu and its Command66 opens the question editor, which is
        // Frame1 of the main window, not a child of the menu.
        main->Command9->click();
        main->Frame8->Command66->click();
        return main->Frame1;
    }

    // Replaces the number box's text key by key, as the operator would.
    static void typeNumber(QLineEdit* box, const QString& keys)
    {
        box->setFocus();
        // Ctrl+A selects the whole text, so the keys replace it. An empty keys string removes the
        // selection with one Backspace; the editor then refills the box with 1, which the "emptied
        // box" row expects.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (keys.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            typeText(box, keys);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        // Stops the slot before any window is built if the folder could not be prepared.
        QVERIFY(m_folder->isValid());
    }

    void cleanup()
    {
        // Windows close before the folder is reset, so none is still using its databases when the
        // folder is destroyed.
        closeAllWindows();
        m_folder.reset();
    }

    void menuButtonsShowTheirPanels()
    {
        Frm1* main = showMain();
        main->Command9->click();
        main->Frame8->Command67->click();
        QVERIFY(main->Frame8->isVisible());
        QVERIFY(main->Frame9->isVisible());
        QCOMPARE(main->Frame9->geometry(), Twips::rect(1620, 840, 6075, 2295));

        // Command68 hides Frame9 and shows Frame6, the lists, while the menu stays open.
        main->Frame8->Command68->click(); // the reset hides the clinic panel
        QVERIFY(main->Frame8->isVisible());
        QVERIFY(main->Frame9->isHidden());
        QVERIFY(main->Frame6->isVisible());
        QCOMPARE(main->Frame6->geometry(), Twips::rect(3420, 480, 2595, 7575));

        QuestionEditorPanel* editor = openEditor(main);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->geometry(), Twips::rect(1215, 540, 7050, 3060));

        // The menu's way out hides the menu and the lists, never the open editor.
        main->Frame8->Command67->click();
        // Command69 is the menu's way out.
        main->Frame8->Command69->click();
        QVERIFY(main->Frame8->isHidden());
        QVERIFY(main->Frame9->isHidden());
        QVERIFY(main->Frame6->isHidden());
        QVERIFY(editor->isVisible());
    }

    void clinicPanelSaveAndCancel_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << true;
        QTest::newRow("cancel") << false;
    }

    void clinicPanelSaveAndCancel()
    {
        QFETCH(bool, save);
        // Seeds a known name and address with bound values; Adress is the column's own spelling.
        m_folder->exec("UPDATE Theme SET Name = ?, Adress = ?",
                       {QStringLiteral("مرکز قديم"), QStringLiteral("خيابان اول")});
        Frm1* main = showMain();
        main->Command9->click();
        main->Frame8->Command67->click();
        ClinicPanel* clinic = main->Frame9;
        QCOMPARE(clinic->Text2->text(), QStringLiteral("مرکز قديم"));

        clinic->Text2->clear();
        // The name holds single quotes, so the save must not break on quoting. SkinLabel1 in the
        // header follows each key before anything is saved.
        typeText(clinic->Text2, QStringLiteral("کلينيک 'آرامش'"));
        QCOMPARE(main->SkinLabel1->text(), QStringLiteral("کلينيک 'آرامش'"));
        clinic->Text14->clear();
        typeText(clinic->Text14, QStringLiteral("تهران، خيابان دوم"));
        (save ? clinic->Command64 : clinic->Command7)->click();

        QVERIFY(clinic->isHidden());
        QVERIFY(m_folder->services().calls().isEmpty()); // no message either way
        // After Cancel the header still shows the typed name; only the reload below shows what was
        // stored.
        QCOMPARE(main->SkinLabel1->text(), QStringLiteral("کلينيک 'آرامش'"));
        const QString name = save ? QStringLiteral("کلينيک 'آرامش'") : QStringLiteral("مرکز قديم");
        const QString address = save ? QStringLiteral("تهران، خيابان دوم") : QStringLiteral("خيابان اول");
        QCOMPARE(m_folder->scalar("SELECT Name FROM Theme").toString(), name);
        QCOMPARE(m_folder->scalar("SELECT Adress FROM Theme").toString(), address);
        // Saving updates the single Theme row rather than adding a second one.
        QCOMPARE(m_folder->scalar("SELECT count(*) FROM Theme").toInt(), 1);
        QCOMPARE(m_folder->scalar("SELECT TH FROM Theme").toString(), QString("1"));

        Frm1* again = reloadMain();
        QCOMPARE(again->SkinLabel1->text(), name);
    }

    // The clinic panel's and the question editor's captions (" :نام") show their colon left
    // of their word, next to the box they label.
    void captionsPutTheirColonBesideTheBox()
    {
        Frm1* main = showMain();
        main->Command9->click();
        main->Frame8->Command67->click();
        QuestionEditorPanel* editor = openEditor(main);
        const QList<const QLabel*> captions = {main->Frame9->SkinLabel4, main->Frame9->SkinLabel5,
                                               editor->SkinLabel7};
        for (const QLabel* label : captions)
            QVERIFY2(colonStandsLeft(label), qPrintable(label->text()));
    }

    void questionEditorFollowsTheNumber_data()
    {
        QTest::addColumn<QString>("keys"); // typed over the whole number box
        QTest::addColumn<QString>("number"); // the number box afterwards
        QTest::addColumn<QString>("shown");  // the question shown, empty: none
        QTest::newRow("31") << "31" << "31" << "31";
        QTest::newRow("32 matches none") << "32" << "32" << "";
        // An emptied box is refilled with 1 and shows question 1.
        QTest::newRow("emptied box") << "" << "1" << "1";
        QTest::newRow("1 then 2") << "12" << "12" << "12";
        // 07 stays as typed and shows no question, so the leading zero stops it from matching
        // question 7.
        QTest::newRow("leading zero") << "07" << "07" << "";
        // A quote in the number shows no question rather than raising an error.
        QTest::newRow("quote") << "1'" << "1'" << "";
        // Persian and Arabic-Indic digits count as the digits they are.
        QTest::newRow("Persian 31") << QStringLiteral("۳۱") << QStringLiteral("۳۱") << "31";
        QTest::newRow("Arabic-Indic 7") << QStringLiteral("٧") << QStringLiteral("٧") << "7";
    }

    void questionEditorFollowsTheNumber()
    {
        QFETCH(QString, keys);
        QFETCH(QString, number);
        QFETCH(QString, shown);
        QuestionEditorPanel* editor = openEditor(showMain());
        QCOMPARE(editor->Text18->text(), QString("1"));
        QCOMPARE(editor->Text21->toPlainText(), wording("1"));
        typeNumber(editor->Text18, keys);
        QCOMPARE(editor->Text18->text(), number);
        QCOMPARE(editor->Text21->toPlainText(), shown.isEmpty() ? QString() : wording(shown));
    }

    void questionEditorSaveAndCancel_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << true;
        QTest::newRow("cancel") << false;
    }

    void questionEditorSaveAndCancel()
    {
        QFETCH(bool, save);
        // Read before any window opens, to compare against after a cancel.
        const QString before = wording("5");
        const QString changed = QStringLiteral("آيا ازدواج با عشق آغاز مي شود؟");
        Frm1* main = showMain();
        QuestionEditorPanel* editor = openEditor(main);
        typeNumber(editor->Text18, "5");
        editor->Text21->selectAll();
        typeText(editor->Text21, changed);
        (save ? editor->Command16 : editor->Command15)->click();

        QCOMPARE(wording("5"), save ? changed : before);
        // The count stays at the seeded 31 after a save, so the save replaced a row rather than
        // adding one.
        QCOMPARE(m_folder->scalar("SELECT count(*) FROM QU").toInt(), 31);
        if (save) {
            QCOMPARE(m_folder->services().noticeTexts(), QStringList{QStringLiteral("تغييرات ذخيره شد")});
            // After a save the editor stays open at the same number; after a cancel it hides and
            // is reset to question 1.
            QVERIFY(editor->isVisible()); // stays open for the next question
            QCOMPARE(editor->Text18->text(), QString("5"));
        } else {
            QVERIFY(m_folder->services().calls().isEmpty());
            QVERIFY(editor->isHidden());
            QCOMPARE(editor->Text18->text(), QString("1"));
            QCOMPARE(editor->Text21->toPlainText(), wording("1"));
        }

        // Reopened, in this window and in a new one, number 5 shows what is stored.
        main->Frame8->Command66->click();
        typeNumber(editor->Text18, "5");
        QCOMPARE(editor->Text21->toPlainText(), save ? changed : before);
        QuestionEditorPanel* fresh = openEditor(reloadMain());
        typeNumber(fresh->Text18, "5");
        QCOMPARE(fresh->Text21->toPlainText(), save ? changed : before);
    }

    // 32 has no question: the save adds no row, raises no notice, shows one warning that names 32,
    // and keeps the typed text open in the editor.
    void savingForANumberWithoutQuestionStoresNothingAndKeepsTheText()
    {
        QuestionEditorPanel* editor = openEditor(showMain());
        typeNumber(editor->Text18, "32");
        typeText(editor->Text21, QStringLiteral("سوال تازه"));
        editor->Command16->click();

        QCOMPARE(m_folder->scalar("SELECT count(*) FROM QU").toInt(), 31);
        QCOMPARE(m_folder->scalar("SELECT count(*) FROM QU WHERE QUs = ?",
                                  {QStringLiteral("سوال تازه")}).toInt(), 0);
        QVERIFY(m_folder->services().noticeTexts().isEmpty()); // no false "saved"
        const auto messages = m_folder->services().callsOf(Kind::MessageBox);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().text.contains("32"));
        QCOMPARE(messages.first().icon, DesktopServices::Icon::Warning);
        QCOMPARE(editor->Text21->toPlainText(), QStringLiteral("سوال تازه"));
        QVERIFY(editor->isVisible());
    }

    void logoSwitchIsStoredOnEveryChange()
    {
        Frm1* main = showMain();
        main->Command9->click();
        QCheckBox* check = main->Frame8->Check1;
        // The caption says what ticking does: the sheets carry the logo.
        QCOMPARE(check->text(), SettingsTexts::showLogoBox());
        QCOMPARE(check->text(), QStringLiteral("آرم را نمايش مي دهد"));
        QVERIFY(!check->isChecked());
        QCOMPARE(storedCheck1(), 0);
        // A real mouse click at a point inside the box near its right edge, rather than click(),
        // goes through the widget's own mouse handling.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->width() - 8, check->height() / 2));
        QVERIFY(check->isChecked());
        // Stored at once, without any save button.
        QCOMPARE(storedCheck1(), 1);

        // The reloaded window shows the stored state.
        Frm1* again = reloadMain();
        QVERIFY(again->Frame8->Check1->isChecked());
        again->Command9->click();
        again->Frame8->Check1->click();
        QCOMPARE(storedCheck1(), 0);
        QVERIFY(m_folder->services().calls().isEmpty());
    }

    // The chart switch is on for a settings file that has never stored it, and each change is
    // stored and shown again the next time the menu opens.
    void chartSwitchIsOnByDefaultAndStored()
    {
        Frm1* main = showMain();
        main->Command9->click();
        QCheckBox* chart = main->Frame8->Check2;
        QCOMPARE(chart->text(), SettingsTexts::printChartBox());
        QVERIFY(chart->isVisible());
        // On when the settings file has never stored the switch.
        QVERIFY(chart->isChecked());
        chart->click();
        QVERIFY(!chartSwitchStored());
        // Turning the chart switch off leaves check1 at 0.
        QCOMPARE(storedCheck1(), 0); // the logo switch beside it is untouched

        Frm1* again = reloadMain();
        again->Command9->click();
        QVERIFY(!again->Frame8->Check2->isChecked());
        again->Frame8->Check2->click();
        QVERIFY(chartSwitchStored());
        // The logo switch still stores beside the column the chart switch added.
        again->Frame8->Check1->click();
        QCOMPARE(storedCheck1(), 1);
        QVERIFY(m_folder->services().calls().isEmpty());
        // The two switches do not cover each other.
        QVERIFY(!again->Frame8->Check1->geometry().intersects(again->Frame8->Check2->geometry()));
        // The chart switch also stays clear of the menu's way-out button.
        QVERIFY(!again->Frame8->Check2->geometry().intersects(again->Frame8->Command69->geometry()));
        if (qEnvironmentVariableIsSet("KORV_GRAB"))
            again->grab().save(qEnvironmentVariable("KORV_GRAB") + "/settings.png");
    }

    void refusedSaveSaysInPersianWhatWasNotStored_data()
    {
        // panel names the action that is refused; table is the table the trigger guards; notStored
        // is the first line the message must start with.
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("table"); // the table whose updates are refused
        QTest::addColumn<QString>("notStored");
        QTest::newRow("clinic") << "clinic" << "Theme" << SettingsTexts::clinicNotStored();
        QTest::newRow("question") << "question" << "QU" << SettingsTexts::questionNotStored();
        // The switch is kept in the settings file, not in the main database.
        QTest::newRow("logo switch") << "logo switch" << "Theme"
                                     << SettingsTexts::logoDisplayNotStored();
    }

    void refusedSaveSaysInPersianWhatWasNotStored()
    {
        QFETCH(QString, panel);
        QFETCH(QString, table);
        QFETCH(QString, notStored);
        // A BEFORE UPDATE trigger aborts every update to the chosen table.
        const QString refuse = QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON %1 "
                                              "BEGIN SELECT RAISE(ABORT, 'refused here'); END")
                                   .arg(table);
        // The logo switch is stored in the settings database, so its trigger goes on that
        // connection; the other two panels use the main database.
        if (panel == "logo switch")
            QVERIFY(QSqlQuery(Database::connection(m_folder->context().settingsDatabase()))
                        .exec(refuse));
        else
            m_folder->exec(refuse);
        Frm1* main = showMain();
        main->Command9->click();
        if (panel == "clinic") {
            main->Frame8->Command67->click();
            typeText(main->Frame9->Text2, QStringLiteral("نام تازه"));
            main->Frame9->Command64->click();
            // A refused clinic save keeps the panel open with the typed name in it.
            QVERIFY(main->Frame9->isVisible()); // open, with the typed text kept
            QVERIFY(main->Frame9->Text2->text().contains(QStringLiteral("نام تازه")));
        } else if (panel == "question") {
            QuestionEditorPanel* editor = openEditor(main);
            typeNumber(editor->Text18, "5");
            typeText(editor->Text21, QStringLiteral("متن تازه"));
            editor->Command16->click();
            QVERIFY(editor->Text21->toPlainText().contains(QStringLiteral("متن تازه")));
            QVERIFY(m_folder->services().noticeTexts().isEmpty()); // no false "saved"
        } else {
            main->Frame8->Check1->click();
            QCOMPARE(storedCheck1(), 0);
            // The box falls back to the stored 0.
            QVERIFY(!main->Frame8->Check1->isChecked()); // the box shows what is stored
        }

        // Our words first (what was not stored, what to do), the database's reason last.
        const auto messages = m_folder->services().callsOf(Kind::MessageBox);
        QCOMPARE(messages.size(), 1);
        // Line one is notStored, line two is the description of SQLITE_CONSTRAINT, and the last
        // line carries the trigger's own text.
        const QStringList lines = messages.first().text.split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), notStored);
        QCOMPARE(lines.at(1), Database::describeFailure(SQLITE_CONSTRAINT));
        QVERIFY2(lines.last().contains("refused here"), qPrintable(messages.first().text));
        // A refused save shows a critical icon, unlike the warning shown for a question number
        // that has no question.
        QCOMPARE(messages.first().icon, DesktopServices::Icon::Critical);
    }

    void logoToolIsStartedByName_data()
    {
        QTest::addColumn<bool>("starts");
        QTest::newRow("started") << true;
        QTest::newRow("cannot start") << false;
    }

    void logoToolIsStartedByName()
    {
        QFETCH(bool, starts);
        // The scripted services decide whether starting the program succeeds.
        m_folder->services().setStartProgramSucceeds(starts);
        Frm1* main = showMain();
        main->Command9->click();
        main->Frame8->Command65->click();

        const auto started = m_folder->services().callsOf(Kind::StartProgram);
        QCOMPARE(started.size(), 1);
        // The program is started from the path the context gives for its name, with no arguments
        // and in a normal window.
        QCOMPARE(started.first().text, m_folder->context().programPath("Emblavor"));
        QVERIFY(started.first().arguments.isEmpty());
        QCOMPARE(started.first().state, DesktopServices::WindowState::Normal);
        QVERIFY(main->isVisible());
        // Starting the tool leaves the main window and the menu as they were.
        QVERIFY(main->Frame8->isVisible()); // no panel reset
        const auto messages = m_folder->services().callsOf(Kind::MessageBox);
        // A message appears only when starting fails, and it names the program.
        QCOMPARE(messages.size(), starts ? 0 : 1);
        if (!starts)
            QVERIFY(messages.first().text.contains("Emblavor"));
    }
};

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
