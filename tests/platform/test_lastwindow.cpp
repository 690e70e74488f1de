// The program ends once no window of it is on screen, counting tool windows (the exit and
// theme confirmations) in, and never closes a window to do so.
#include "LastWindow.h"
#include "ScriptedDesktopServices.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

class TestLastWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LastWindow::endProgramWhenNoneShown(m_services); }

    void toolWindowKeepsTheProgram()
    {
        auto* main = new QWidget;
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->show();
        QWidget confirmation(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        // As the main window hands over: the next window shows before it closes.
        confirmation.show();
        main->close();
        QTest::qWait(50);
        QVERIFY(!m_services.ended());
        QVERIFY(confirmation.isVisible());

        // The confirmation leaves without showing another window: nothing is left.
        confirmation.close();
        QTRY_VERIFY(m_services.ended());
    }

private:
    ScriptedDesktopServices m_services;
};

QTEST_MAIN(TestLastWindow)
#include "test_lastwindow.moc"
