// The theme list and its confirmation window driven offscreen.
#include "Frm1.h"
#include "Frmskin.h"
#include "SettingsMenuPanel.h"
#include "Skin.h"
#include "Store.h"
#include "TestProgramFolder.h"
#include "Windows.h"
#include "Theme.h"
#include "ThemeListPanel.h"
#include "Twips.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// init gives each test a fresh folder; m_mainLoads counts runs of the main-window factory, and
// m_main follows the latest main window and turns null if that window is deleted.
class TestThemes : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    QPointer<Frm1> m_main;
    int m_mainLoads = 0;

    Frm1* showMain()
    {
        // The factory replaces the context's way of making the main window, so every later
        // showMainWindow through the context, including the one after a confirmation, is counted
        // and updates m_main.
        m_folder->context().setMainWindowFactory([this] {
            ++m_mainLoads;
            m_main = Frm1::showNew(m_folder->context());
        });
        m_folder->context().showMainWindow();
        // Returns what the factory stored last; this is null if the factory never produced a
        // window.
        return m_main;
    }

    ThemeListPanel* openThemeList(Frm1* main)
    {
        // Command9 and then Command68 in Frame8 open the theme list, which is the main window's
        // Frame6.
        main->Command9->click();
        main->Frame8->Command68->click();
        return main->Frame6;
    }

    // Chooses theme `number` from a fresh main window; returns the confirmation window.
    Frmskin* chooseTheme(int number)
    {
        QPointer<Frm1> first = showMain();
        // number is 1-based, so at(number - 1) picks its button: theme 1 is at index 0.
        openThemeList(first)->themeButtons().at(number - 1)->click();
        // Deferred deletes are flushed so that a main window closed by the click is really gone;
        // if first still exists the main window did not close, and null is returned in place of a
        // confirmation.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (first)
            return nullptr;
        return qobject_cast<Frmskin*>(visibleWindow("Frmskin"));
    }

    QString skinNameOf(int number)
    {
        Skin skin;
        // The skin file named for this theme number is loaded from the folder, so its name can be
        // compared with the skin the main window loaded.
        skin.loadSkinFile(QDir(m_folder->path()).filePath(Theme::skinFileName(number)));
        return skin.name();
    }

private slots:
    void init()
    {
        // A fresh folder and count for each test, so stored settings and loads never carry over
        // between tests.
        m_folder = std::make_unique<TestProgramFolder>();
        QVERIFY(m_folder->isValid());
        m_mainLoads = 0;
    }

    void cleanup()
    {
        // The windows are closed before the folder is reset, because the main window was made from
        // its context.
        closeAllWindows();
        m_folder.reset();
    }

    void themeListHasElevenButtonsInOrder()
    {
        ThemeListPanel* list = openThemeList(showMain());
        const QList<QPushButton*> buttons = list->themeButtons();
        // Exactly eleven buttons; the texts of themes 1 and 10 are compared with their spaces at
        // different ends.
        QCOMPARE(buttons.size(), 11);
        QCOMPARE(buttons.first()->objectName(), QString("Command45"));
        QCOMPARE(buttons.first()->text(), QStringLiteral(" تم شماره 1"));
        QCOMPARE(buttons.at(9)->text(), QStringLiteral("تم شماره 10 "));
        // Each button lies below the one before it, and Command46 lies below the last one and
        // entirely inside the list.
        for (int i = 1; i < buttons.size(); ++i)
            QVERIFY(buttons.at(i)->y() > buttons.at(i - 1)->y());
        QVERIFY(list->Command46->y() > buttons.last()->y());
        QVERIFY(list->rect().contains(list->Command46->geometry()));
    }

    void eachThemeButtonStoresItsNumberAndTheMainWindowComesBackDressed_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("byEsc"); // confirm by Esc, otherwise by clicking the button
        // Even numbers confirm by Esc and odd numbers by a click, so both ways are covered across
        // the rows.
        for (int number = 1; number <= 11; ++number)
            QTest::addRow("theme %d", number) << number << (number % 2 == 0);
    }

    void eachThemeButtonStoresItsNumberAndTheMainWindowComesBackDressed()
    {
        QFETCH(int, number);
        QFETCH(bool, byEsc);
        // The stored number starts as something other than the one chosen (2 when choosing 1,
        // otherwise 1), so a match afterwards can only come from the click; the name is set so
        // that its survival can be checked.
        m_folder->exec("UPDATE Theme SET TH = ?, Name = ?", {number == 1 ? "2" : "1", "مرکز"});
        Frmskin* confirmation = chooseTheme(number);
        QVERIFY2(confirmation, "the main window must close and the confirmation show");
        QVERIFY(!visibleWindow("exitpro"));
        QVERIFY(!visibleWindow("Frm1"));
        QCOMPARE(m_folder->scalar("SELECT TH FROM Theme").toString(), QString::number(number));
        // One settings row before and after, so choosing a theme changes the row rather than
        // adding another.
        QCOMPARE(m_folder->scalar("SELECT count(*) FROM Theme").toInt(), 1);
        QCOMPARE(m_folder->scalar("SELECT Name FROM Theme").toString(), QStringLiteral("مرکز"));
        QCOMPARE(confirmation->Label3_0->text(), QStringLiteral("تغييرات با موفقيت به پايان رسيد"));
        // The confirmation window's place is given in twips and converted to pixels for the
        // comparison.
        QCOMPARE(confirmation->pos(), QPoint(Twips::toPixels(5000), Twips::toPixels(3500)));
        // Only one load so far, the one made by showMain; the confirmation has not reloaded the
        // main window yet.
        QCOMPARE(m_mainLoads, 1);

        // guard turns null once the confirmation window is deleted.
        QPointer<Frmskin> guard = confirmation;
        if (byEsc) {
            QTest::keyClick(confirmation, Qt::Key_Escape);
        } else {
            // The pointer is moved onto the window's first control before the click, because the
            // test requires the other control to be visible and clicks that one.
            QTest::mouseMove(confirmation->k1, QPoint(10, 10));
            QVERIFY(confirmation->k2->isVisible());
            QTest::mouseClick(confirmation->k2, Qt::LeftButton);
        }
        // Deferred deletes are flushed so that a closed confirmation window is destroyed before
        // guard is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        // Confirming ran the factory a second time; the new main window holds the chosen theme in
        // the store and in its loaded skin, and the services recorded no calls.
        QCOMPARE(m_mainLoads, 2);
        QVERIFY(m_main && m_main->isVisible());
        QCOMPARE(m_folder->context().store().clinicSettings().value.theme, number);
        QCOMPARE(m_main->Skin1.name(), skinNameOf(number));
        QVERIFY(m_main->Skin1.isLoaded());
        QCOMPARE(m_main->exitMode(), Frm1::ExitMode::AskToLeave);
        QVERIFY(m_folder->services().calls().isEmpty());
    }

    void leavingTheListStoresNothing()
    {
        // Theme '4' is stored, and then Command46 leaves the list without a choice: the stored
        // value stays, no confirmation window appears, and the main window is not loaded again.
        m_folder->exec("UPDATE Theme SET TH = '4'");
        Frm1* main = showMain();
        ThemeListPanel* list = openThemeList(main);
        list->Command46->click();
        QVERIFY(list->isHidden());
        QVERIFY(main->Frame8->isVisible());
        QVERIFY(main->isVisible());
        QCOMPARE(m_folder->scalar("SELECT TH FROM Theme").toString(), QString("4"));
        QVERIFY(!visibleWindow("Frmskin"));
        QCOMPARE(m_mainLoads, 1);
    }

    void confirmButtonLightsUpUnderTheMouse()
    {
        Frmskin* confirmation = chooseTheme(3);
        QVERIFY(confirmation);
        QVERIFY(confirmation->k1->isVisible());
        QVERIFY(confirmation->k2->isHidden());
        // Both controls share one rectangle given in twips and show different pixmaps, so the
        // hover swap changes what is seen.
        QCOMPARE(confirmation->k1->geometry(), Twips::rect(1500, 1920, 1440, 525));
        QCOMPARE(confirmation->k2->geometry(), confirmation->k1->geometry());
        QVERIFY(confirmation->k1->pixmap().toImage() != confirmation->k2->pixmap().toImage());

        QTest::mouseMove(confirmation->k1, QPoint(5, 5));
        QVERIFY(confirmation->k1->isHidden());
        QVERIFY(confirmation->k2->isVisible());
        // A move within the control now shown keeps it shown; a move to the background, including
        // the spot (150, 40) over the message, brings the first control back.
        QTest::mouseMove(confirmation->k2, QPoint(20, 10)); // still on it
        QVERIFY(confirmation->k2->isVisible());
        QTest::mouseMove(confirmation, QPoint(10, 10)); // the background
        QVERIFY(confirmation->k1->isVisible());
        QVERIFY(confirmation->k2->isHidden());
        QTest::mouseMove(confirmation, QPoint(150, 40)); // over the message: background too
        QVERIFY(confirmation->k1->isVisible());
        QCOMPARE(m_mainLoads, 1); // hovering confirms nothing
    }
};

QTEST_MAIN(TestThemes)
#include "test_themes.moc"
