// The main window driven offscreen: load, hint bar, panels, hand-over, leaving, second copy.
#include "Frm1.h"
#include "ClinicPanel.h"
#include "RegistrationPanel.h"
#include "SettingsMenuPanel.h"
#include "ThemeListPanel.h"
#include "SingleInstance.h"
#include "ShowMainWindow.h"
#include "TestProgramFolder.h"
#include "Windows.h"
#include "Twips.h"
#include "QuestionEditorPanel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// Each test starts from a fresh TestProgramFolder made in init. m_main is a QPointer, so it turns
// null when its window is deleted, and it holds the newest main window, since each hand-back
// builds a new one.
class TestFrm1 : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    QPointer<Frm1> m_main;

    Frm1* showMain() { return showMainWindow(*m_folder, m_main); }

private slots:
    void init() { m_folder = std::make_unique<TestProgramFolder>(); }
    void cleanup()
    {
        // Windows go before the folder, since they were created from its context.
        closeAllWindows();
        m_folder.reset();
    }

    void loadShowsVersionPlaceAndExitFlag()
    {
        Frm1* main = showMain();
        QVERIFY(main);
        QCOMPARE(main->SkinLabel9->text(), QString("Korvelind 2.2"));
        // The expected place is 2340 by 765 twips, turned into pixels with the same Twips helper.
        QCOMPARE(main->pos(), QPoint(Twips::toPixels(2340), Twips::toPixels(765)));
        QCOMPARE(main->exitMode(), Frm1::ExitMode::AskToLeave);
        QVERIFY(main->SkinLabel2->isHidden());
        QCOMPARE(main->property("korvelindSkin").toString(), QString("Chizh"));
        // None of the five panels is open after load.
        for (QWidget* panel : {static_cast<QWidget*>(main->Frame10), static_cast<QWidget*>(main->Frame8),
                               static_cast<QWidget*>(main->Frame9), static_cast<QWidget*>(main->Frame1),
                               static_cast<QWidget*>(main->Frame6)})
            QVERIFY(panel && panel->isHidden());
    }

    void titleLineFollowsTheClinicName()
    {
        // The clinic name is stored before the window opens, so the title shown must come from
        // what load reads.
        m_folder->exec("UPDATE Theme SET Name = ?", {QStringLiteral("کلينيک آرامش")});
        Frm1* main = showMain();
        QCOMPARE(main->SkinLabel1->text(), QStringLiteral("کلينيک آرامش"));
        main->Command9->click();
        // The settings menu and then its Command67 bring up the Text2 box. The title keeps the
        // stored name until the box is edited, then follows the edit.
        main->Frame8->Command67->click();
        auto* name = main->findChild<QLineEdit*>("Text2");
        QVERIFY(name && name->isVisible());
        QCOMPARE(main->SkinLabel1->text(), QStringLiteral("کلينيک آرامش"));
        name->setText(QStringLiteral("کلينيک"));
        QCOMPARE(main->SkinLabel1->text(), QStringLiteral("کلينيک"));
    }

    void hintBarFollowsTheMouse()
    {
        Frm1* main = showMain();
        QTest::mouseMove(main->Command9);
        QVERIFY(main->SkinLabel2->isVisible());
        QVERIFY(main->SkinLabel2->text().startsWith(QStringLiteral("با کليک بر روي اين دکمه")));
        QTest::mouseMove(main->Command1);
        QVERIFY(main->SkinLabel2->text().startsWith(QStringLiteral(" شما بايد")));
        QTest::mouseMove(main->Command5); // no hint: the bar stays as it is
        QVERIFY(main->SkinLabel2->text().startsWith(QStringLiteral(" شما بايد")));
        QTest::mouseMove(main, QPoint(20, 250)); // the window's background
        QVERIFY(main->SkinLabel2->isHidden());
        QVERIFY(main->SkinLabel2->text().isEmpty());
        QTest::mouseMove(main->Command4);
        QVERIFY(main->SkinLabel2->isVisible());
        QTest::mouseMove(main->Frame7, QPoint(5, 5)); // the menu frame outside its buttons
        QVERIFY(main->SkinLabel2->isHidden());
    }

    void panelResetHidesPanelsButNotTheQuestionEditor()
    {
        Frm1* main = showMain();
        main->Command9->click();
        auto* settings = main->findChild<QWidget*>("Frame8");
        QVERIFY(settings->isVisible());
        // The settings panel's place and size are checked against 2520, 3015, 5010 and 3135 twips,
        // converted by Twips::rect.
        QCOMPARE(settings->geometry(), Twips::rect(2520, 3015, 5010, 3135));
        main->Frame8->Command66->click();
        auto* editor = main->findChild<QWidget*>("Frame1");
        QVERIFY(editor && editor->isVisible());
        // panelReset hides the settings panel but leaves the question editor it opened visible.
        main->panelReset();
        QVERIFY(settings->isHidden());
        QVERIFY(editor->isVisible());
    }

    void subjectButtonsDoNothingWithoutSubjects()
    {
        Frm1* main = showMain();
        for (QPushButton* button : {main->Command2, main->Command3, main->Command4})
            button->click();
        QVERIFY(main->isVisible());
        QVERIFY(!visibleWindow("FrmkLID"));
        QVERIFY(!visibleWindow("FrmCode"));
        // With no subjects, none of the three buttons opens a window or calls any desktop service.
        QVERIFY(m_folder->services().calls().isEmpty());
    }

    void handOverAndComeBackLoadedAnew_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("scoring") << "Command3" << "FrmkLID";
        QTest::newRow("directory") << "Command4" << "FrmCode";
    }

    void handOverAndComeBackLoadedAnew()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        // One subject is enough for either button to hand over to its window.
        m_folder->addSubject("1");
        QPointer<Frm1> first = showMain();
        first->findChild<QPushButton*>(button)->click();
        // The handed-over main window is deleted later. Flushing the deferred deletes makes that
        // happen now, so the QPointer can be checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QWidget* other = visibleWindow(window);
        QVERIFY(other);
        QVERIFY(!visibleWindow("exitpro"));
        // Closing the other window hands back: m_main now names a new main window, shown and again
        // asking before it leaves.
        other->close();
        QVERIFY(m_main && m_main->isVisible());
        QCOMPARE(m_main->exitMode(), Frm1::ExitMode::AskToLeave);
    }

    void leavingShowsTheExitConfirmation_data()
    {
        QTest::addColumn<int>("how"); // 0 exit button, 1 Esc, 2 close box
        QTest::newRow("exit button") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }

    void leavingShowsTheExitConfirmation()
    {
        QFETCH(int, how);
        QPointer<Frm1> main = showMain();
        main->Command9->click();
        if (how == 0)
            main->Command6->click();
        else if (how == 1)
            QTest::keyClick(main, Qt::Key_Escape);
        else
            main->close();
        // Each way of leaving deletes the main window and shows the confirmation in its place; the
        // flush makes the deletion visible here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!main);
        QWidget* confirmation = visibleWindow("exitpro");
        QVERIFY(confirmation);
        QCOMPARE(confirmation->pos(), QPoint(Twips::toPixels(5000), Twips::toPixels(1500)));
        // Leaving only asks; nothing has ended the program yet.
        QVERIFY(!m_folder->services().ended());
    }

    void linksOpenTheVendorPages()
    {
        Frm1* main = showMain();
        const QString host = m_folder->context().vendorHost();
        main->CmdHelp->click();
        main->Command19->click();
        QTest::mouseClick(main->Picture1, Qt::LeftButton);
        main->Cmandkanal->click();
        QStringList urls;
        // Four controls are clicked and five addresses are expected in this order; the hosts and
        // channel address come from the folder's context.
        for (const auto& call : m_folder->services().callsOf(ScriptedDesktopServices::Kind::OpenUrl))
            urls << call.text;
        QCOMPARE(urls, QStringList({host + "/software/psychological-2/korvelind.html",
                                    host + "/Soft/soft-list2.pdf", host + "/",
                                    m_folder->context().shopHost() + "/",
                                    m_folder->context().channelUrl()}));
    }

    void inputsAndButtonsAreNamedForScreenReaders()
    {
        Frm1* main = showMain();
        // Each button needs a text, an accessible name or a tooltip; on failure the message gives
        // the button's object name.
        for (QPushButton* button : main->findChildren<QPushButton*>())
            QVERIFY2(!button->text().isEmpty() || !button->accessibleName().isEmpty()
                         || !button->toolTip().isEmpty(),
                     qPrintable(button->objectName()));
        // Hidden boxes are exempt; every visible box needs an accessible name.
        for (QLineEdit* box : main->findChildren<QLineEdit*>())
            QVERIFY2(box->isHidden() || !box->accessibleName().isEmpty(),
                     qPrintable(box->objectName()));
    }

    void secondCopyIsRefused()
    {
        // This first lock object takes the folder and stands for the copy already running.
        SingleInstance running(m_folder->path());
        QVERIFY(running.acquire());
        // This process plays the second copy: its own lock object cannot take the folder.
        SingleInstance second(m_folder->path());
        m_folder->context().setInstanceLock(&second);
        // The factory never runs, so showMain returns the still-null latest window.
        QVERIFY(!showMain());
        const auto messages =
            m_folder->services().callsOf(ScriptedDesktopServices::Kind::MessageBox);
        // The refusal shows exactly one message, with the text, title and icon below, and then
        // ends the program.
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().text, QStringLiteral("برنامه در حال اجراست"));
        QCOMPARE(messages.first().title, QString("Warnnig"));
        QCOMPARE(messages.first().icon, DesktopServices::Icon::Information);
        QVERIFY(m_folder->services().ended());
        // The context must not keep a pointer to `second`, a local that dies when the test
        // returns.
        m_folder->context().setInstanceLock(nullptr);
    }
};

// QTEST_MAIN supplies main with a QApplication. init and cleanup run around each private test
// slot, and each _data slot feeds its test one row at a time.
QTEST_MAIN(TestFrm1)
#include "test_frm1.moc"
