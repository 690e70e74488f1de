// Notices of the real desktop services: they close themselves after their delay, unless the
// operator confirms them first, and a notice's timer never closes a later one.
#include "QtDesktopServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
QMessageBox* openNotice()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}
} // namespace

class TestNotice : public QObject
{
    Q_OBJECT

private slots:
    void closesItselfAfterItsDelay_data()
    {
        QTest::addColumn<int>("delay");
        QTest::newRow("one second") << 1000;
        QTest::newRow("two seconds") << 2000;
    }

    void closesItselfAfterItsDelay()
    {
        QFETCH(int, delay);
        QtDesktopServices services;
        bool openHalfway = false;
        QString title;
        QTimer::singleShot(delay / 2, [&] {
            QMessageBox* box = openNotice();
            openHalfway = box != nullptr;
            if (box)
                title = box->windowTitle();
        });
        QElapsedTimer clock;
        clock.start();
        services.notice(nullptr, QStringLiteral("تغييرات ذخيره شد"), delay);
        QVERIFY(openHalfway);
        QCOMPARE(title, QStringLiteral("پيام"));
        QVERIFY2(clock.elapsed() >= delay - 50, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!openNotice());
    }

    void confirmedAtOnceDoesNotCloseTheNextOne()
    {
        QtDesktopServices services;
        QTimer::singleShot(50, [] {
            if (QMessageBox* box = openNotice())
                box->button(QMessageBox::Ok)->click();
        });
        QElapsedTimer clock;
        clock.start();
        services.notice(nullptr, QStringLiteral("first"), 1000);
        QVERIFY(clock.elapsed() < 900);

        // The first notice's timer fires while the second is open; the second must stay.
        bool secondOpenAfterFirstTimer = false;
        QTimer::singleShot(1100, [&] { secondOpenAfterFirstTimer = openNotice() != nullptr; });
        services.notice(nullptr, QStringLiteral("second"), 1500);
        QVERIFY(secondOpenAfterFirstTimer);
    }
};

QTEST_MAIN(TestNotice)
#include "test_notice.moc"
