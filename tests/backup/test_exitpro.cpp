// The exit confirmation: its pictures and their hover states, confirm with and without the
// backup box, cancel back to a fresh main window, the caption animation, and the main
// window's ways of leaving that lead to it.

#include "BackupTexts.h"
#include "Frm1.h"
#include "Frmbackup.h"
#include "TestProgramFolder.h"
#include "Twips.h"
#include "exitpro.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Sends one mouse move at the widget's centre straight to it, synchronously, so its hover handlers
// have run before the next line; the real cursor never moves.
void moveOver(QWidget* widget)
{
    const QPoint inside = widget->rect().center();
    QMouseEvent move(QEvent::MouseMove, inside, widget->mapToGlobal(inside), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Only visible windows count, so the exitpro kept hidden behind the backup window is left out.
template <typename T>
QList<T*> visibleWindows()
{
    QList<T*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<T*>(widget); window && window->isVisible())
            found.append(window);
    return found;
}

} // namespace

class TestExitpro : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void load();
    void hoverPictures();
    void confirm_data();
    void confirm();
    void cancelBringsMainWindowBack();
    void captionAnimation();
    void mainWindowExitPaths_data();
    void mainWindowExitPaths();

private:
    std::unique_ptr<TestProgramFolder> m_folder;
    // A guard that turns null once the window deletes itself, which the cancel tests wait on.
    QPointer<exitpro> m_window;
    // Counts the calls of the main window factory set in init.
    int m_mainWindowsShown = 0;
};

void TestExitpro::init()
{
    m_folder = std::make_unique<TestProgramFolder>();
    QVERIFY(m_folder->isValid());
    m_mainWindowsShown = 0;
    // The factory only counts, so cancel can be observed without building a real main window;
    // mainWindowExitPaths sets one that shows Frm1.
    m_folder->context().setMainWindowFactory([this] { ++m_mainWindowsShown; });
    m_window = new exitpro(m_folder->context());
    m_window->show();
}

void TestExitpro::cleanup()
{
    // A window may own other top-level windows: keep guards, delete what is still alive.
    QList<QPointer<QWidget>> windows;
    // Deleting one window may delete windows it owns, so each is held by a guard, and deleting one
    // already gone deletes a null pointer, which does nothing.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<Frm1*>(widget) || qobject_cast<Frmbackup*>(widget)
            || qobject_cast<exitpro*>(widget))
            windows.append(widget);
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    // The folder goes only after the windows, which were built on its context.
    m_folder.reset();
}

void TestExitpro::load()
{
    // The position is given in twips and converted by Twips; this standalone window sits lower
    // than the one the main window opens.
    QCOMPARE(m_window->pos(), Twips::rect(5000, 4500, 0, 0).topLeft());
    QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(m_window->windowFlags() & Qt::Tool); // no task bar entry
    QCOMPARE(m_window->Label1->text(), QStringLiteral("آيا براي خروج از برنامه اطمينان داريد"));
    QVERIFY(!m_window->Check1->isChecked());
    // k1 and c1 are the resting pictures, k2 and c2 their hovered forms.
    QVERIFY(m_window->k1->isVisible() && m_window->c1->isVisible());
    QVERIFY(m_window->k2->isHidden() && m_window->c2->isHidden());
    // Each pair shares one place; confirm stands right of cancel, both under the box.
    QCOMPARE(m_window->k1->geometry(), m_window->k2->geometry());
    QCOMPARE(m_window->c1->geometry(), m_window->c2->geometry());
    QVERIFY(m_window->k1->x() > m_window->c1->geometry().right());
    QVERIFY(m_window->k1->y() > m_window->Check1->geometry().bottom());
    QVERIFY(!m_window->rect().intersects(m_window->Command1->geometry()));
    QVERIFY(m_window->k1->cursor().shape() == Qt::BitmapCursor);
}

void TestExitpro::hoverPictures()
{
    // Moving over one picture swaps in its hovered form and leaves the other at rest; moving over
    // the window itself restores both.
    moveOver(m_window->k1);
    QVERIFY(m_window->k2->isVisible() && m_window->k1->isHidden());
    QVERIFY(m_window->c1->isVisible() && m_window->c2->isHidden());
    moveOver(m_window->c1);
    QVERIFY(m_window->c2->isVisible() && m_window->c1->isHidden());
    moveOver(m_window);
    QVERIFY(m_window->k1->isVisible() && m_window->c1->isVisible());
    QVERIFY(m_window->k2->isHidden() && m_window->c2->isHidden());
    QVERIFY(!m_folder->services().ended());
}

void TestExitpro::confirm_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("confirm picture") << false << false;
    QTest::newRow("Esc") << false << true;
    QTest::newRow("confirm picture, backup first") << true << false;
    QTest::newRow("Esc, backup first") << true << true;
}

void TestExitpro::confirm()
{
    QFETCH(bool, ticked);
    QFETCH(bool, byEsc);
    m_window->Check1->setChecked(ticked);
    if (byEsc) {
        // The key goes to the check box, yet it must still confirm, just as the picture does.
        QTest::keyClick(m_window->Check1, Qt::Key_Escape);
    } else {
        // The click lands on k2, which is visible only after moving over k1.
        moveOver(m_window->k1);
        QTest::mouseClick(m_window->k2, Qt::LeftButton);
    }
    auto& services = m_folder->services();
    const QList<Frmbackup*> backups = visibleWindows<Frmbackup>();
    // Unticked, the program ends at once; ticked, it waits for the backup window, and no main
    // window appears either way.
    QCOMPARE(services.ended(), !ticked);
    QCOMPARE(backups.size(), ticked ? 1 : 0);
    QCOMPARE(m_mainWindowsShown, 0);
    if (!ticked)
        return;
    QVERIFY(m_window && m_window->isHidden()); // kept, hidden, behind the backup window
    // Closing the backup window is what ends the program in this case.
    backups.first()->close();
    QVERIFY(services.ended());
    QCOMPARE(m_mainWindowsShown, 0);
}

void TestExitpro::cancelBringsMainWindowBack()
{
    moveOver(m_window->c1);
    QTest::mouseClick(m_window->c2, Qt::LeftButton);
    // Cancel calls the factory once; the window is deleted only later, so QTRY processes events
    // while it waits.
    QCOMPARE(m_mainWindowsShown, 1);
    QVERIFY(!m_folder->services().ended());
    QTRY_VERIFY(!m_window);
    QVERIFY(visibleWindows<Frmbackup>().isEmpty());
}

void TestExitpro::captionAnimation()
{
    m_window->Check1->setChecked(true);
    QCOMPARE(m_window->Check1->text(), QStringLiteral("تهيه نسخه پشتيبان"));
    // Each text must appear within three seconds, in this order, while the box stays ticked.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->Check1->text(), QStringLiteral(" تهيه نسخه پشتيبان"), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->Check1->text(), QStringLiteral("پشتيبان گيري"), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->Check1->text(), QStringLiteral(" تهيه نسخه پشتيبان"), 3000);
    QVERIFY(m_window->Check1->isChecked());
}

void TestExitpro::mainWindowExitPaths_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("exit button") << false;
    QTest::newRow("close box") << true;
}

void TestExitpro::mainWindowExitPaths()
{
    QFETCH(bool, byCloseBox);
    // The test's own window goes first, so the only confirmation is the one the main window opens,
    // and cancel now shows a real Frm1.
    delete m_window;
    AppContext& context = m_folder->context();
    context.setMainWindowFactory([&context] { Frm1::showNew(context); });

    QPointer<Frm1> main = Frm1::showNew(context);
    QVERIFY(main);
    if (byCloseBox)
        main->close();
    else
        main->Command6->click();
    // Either way of leaving closes the main window and opens exactly one confirmation.
    QTRY_VERIFY(!main);
    QList<exitpro*> confirmations = visibleWindows<exitpro>();
    QCOMPARE(confirmations.size(), 1);
    QPointer<exitpro> first = confirmations.first();
    QCOMPARE(first->pos(), Twips::rect(5000, 1500, 0, 0).topLeft());

    // Cancel: a new main window; leaving it again asks afresh, with the box not ticked.
    first->Check1->setChecked(true);
    moveOver(first->c1);
    QTest::mouseClick(first->c2, Qt::LeftButton);
    QTRY_VERIFY(!first);
    const QList<Frm1*> mains = visibleWindows<Frm1>();
    QCOMPARE(mains.size(), 1);
    mains.first()->Command6->click();
    confirmations = visibleWindows<exitpro>();
    QCOMPARE(confirmations.size(), 1);
    QVERIFY(!confirmations.first()->Check1->isChecked());
    QVERIFY(!m_folder->services().ended());
}

QTEST_MAIN(TestExitpro)
#include "test_exitpro.moc"
