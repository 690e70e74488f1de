/*
 * Tests the About window built on a TestProgramFolder context by calling its timer slots directly
 * instead of waiting for the timers. Those calls scroll the captions, step the label colours and
 * tighten the credit line. Checks cover each label's top in twips and its pixel position, the
 * captions, the colours and the credit text. The last test shows the window and closes it with Esc
 * or the exit button.
 */
#include "About.h"
#include "TestProgramFolder.h"
#include "Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace {
const QString nameLine = QStringLiteral("نام نرم افزار:");

// The colour cycle changes this role, so the tests read it to see each label's current colour.
QColor textColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}
} // namespace

class TestAbout : public QObject
{
    Q_OBJECT
private slots:
    void loadShowsFirstFourSlots()
    {
        TestProgramFolder folder;
        About about(folder.context());
        const QStringList lines = about.lines();
        // The window holds 11 lines: the heading, seven filled slots 1..7 and three empty slots
        // 8..10.
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines.at(0), nameLine);
        for (int slot = 1; slot <= 7; ++slot)
            QVERIFY2(!lines.at(slot).trimmed().isEmpty(), qPrintable(QString::number(slot)));
        for (int slot = 8; slot <= 10; ++slot)
            QVERIFY(lines.at(slot).isEmpty());

        const QList<QLabel*> labels{about.Label1, about.Label2, about.Label3, about.Label4};
        // Starting tops in twips for the four labels, one per slot.
        const int tops[] = {1920, 2640, 3240, 3840};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(labels[i]->text(), lines.at(i));
            QCOMPARE(about.labelTop(i), tops[i]);
            // The widget's pixel y must match the twips top after conversion.
            QCOMPARE(labels[i]->y(), Twips::toPixels(tops[i]));
        }
        // Four lines are loaded and nothing has been shown yet, so the credit timer is still off.
        QCOMPARE(about.lineCounter(), 4);
        QCOMPARE(about.Text1->text(), About::creditLine());
        QVERIFY(!about.Timer3->isActive());
    }

    void scrollingRecyclesLinesInSlotOrder()
    {
        TestProgramFolder folder;
        About about(folder.context());
        const QList<QLabel*> labels{about.Label1, about.Label2, about.Label3, about.Label4};
        struct Recycle { int tick; int label; QString caption; };
        QList<Recycle> recycles;
        // The 3000-tick limit ends the loop even if fewer than nine recycles ever happen.
        for (int tick = 1; tick <= 3000 && recycles.size() < 9; ++tick) {
            int before[4];
            for (int i = 0; i < 4; ++i)
                before[i] = about.labelTop(i);
            about.onTimer10Tick();
            int moved = 0;
            for (int i = 0; i < 4; ++i) {
                // A top that grew means this label wrapped to the bottom; within the same tick it
                // has already moved one 15-twip step up.
                if (about.labelTop(i) > before[i]) {
                    ++moved;
                    QCOMPARE(about.labelTop(i), About::recycleTopTwips - 15);
                    QCOMPARE(labels[i]->y(), Twips::toPixels(About::recycleTopTwips - 15));
                    recycles.append({tick, i, labels[i]->text()});
                } else {
                    // Labels that were not recycled each move up exactly 15 twips per tick.
                    QCOMPARE(about.labelTop(i), before[i] - 15);
                }
            }
            // At most one label may wrap on any tick.
            QVERIFY(moved <= 1);
        }
        QCOMPARE(recycles.size(), 9);
        // Label1 starts at 1920 and reaches 990 after 62 steps; the next tick recycles it.
        QCOMPARE(recycles.first().tick, 63);
        // Recycling goes on from slot 4 through slot 8, then wraps to slot 0. After nine recycles
        // the counter is back at 4.
        const int expectedSlots[] = {4, 5, 6, 7, 8, 0, 1, 2, 3};
        for (int n = 0; n < 9; ++n) {
            // Labels are recycled in turn: Label1, Label2, Label3, Label4, then Label1 again.
            QCOMPARE(recycles[n].label, n % 4);
            QCOMPARE(recycles[n].caption, about.lines().at(expectedSlots[n]));
        }
        QCOMPARE(about.lineCounter(), 4);
    }

    void colourCycle()
    {
        TestProgramFolder folder;
        About about(folder.context());
        const QColor second = textColour(about.Label2);
        const QColor fourth = textColour(about.Label4);
        // Label2 starts with the palette's HighlightedText colour, and the ticks below must leave
        // it unchanged.
        QCOMPARE(second, about.palette().color(QPalette::HighlightedText));
        // Label1 colours after nine ticks: eight distinct colours, then black again as the cycle
        // restarts.
        const QList<QColor> expected{{0, 0, 0},       {0, 128, 0},   {128, 0, 0},
                                     {128, 128, 0},   {128, 128, 128}, {0, 255, 0},
                                     {255, 0, 0},     {255, 255, 0},   {0, 0, 0}};
        // Label3 gets random colours, so the test only requires more than one distinct value over
        // nine ticks.
        QSet<QRgb> randomColours;
        for (const QColor& colour : expected) {
            about.onTimer1Tick();
            QCOMPARE(textColour(about.Label1), colour);
            randomColours.insert(textColour(about.Label3).rgb());
        }
        QCOMPARE(textColour(about.Label2), second);
        QCOMPARE(textColour(about.Label4), fourth);
        QVERIFY(randomColours.size() > 1);
    }

    void creditLineTightens_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("together");
        QTest::addColumn<QString>("final");
        QTest::newRow("the window's own")
            << About::creditLine() << "Made.By.The.Korvelind.Team" << "Made By The Korvelind Team";
        // Blanks are removed first, then points become blanks; with no blank, the first phase
        // changes nothing.
        QTest::newRow("no blank skips the first phase") << "ab.c" << "ab.c" << "ab c";
        QTest::newRow("no point ends after the first phase") << "a  b" << "ab" << "ab";
        // "x .y" loses its blank to give "x.y", then the point becomes a blank to give "x y".
        QTest::newRow("point after a blank") << "x .y" << "x.y" << "x y";
    }
    void creditLineTightens()
    {
        QFETCH(QString, start);
        QFETCH(QString, together);
        QFETCH(QString, final);
        TestProgramFolder folder;
        About about(folder.context());
        about.Text1->setText(start);

        QStringList seen{start};
        // The loop runs a fixed 2000 ticks and records only ticks that change the text, so idle
        // ticks leave no entries.
        for (int tick = 0; tick < 2000; ++tick) {
            about.onTimer3Tick();
            if (about.Text1->text() != seen.last())
                seen.append(about.Text1->text());
        }
        QVERIFY2(seen.contains(together), qPrintable(seen.join(QLatin1Char('|'))));
        QCOMPARE(seen.last(), final);
        // One blank removed or one point turned into a blank per change.
        QCOMPARE(seen.size() - 1, int(start.count(QLatin1Char(' ')) + start.count(QLatin1Char('.'))));
    }

    void closesAndStopsTimers_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("exit button") << false;
    }
    void closesAndStopsTimers()
    {
        QFETCH(bool, escape);
        TestProgramFolder folder;
        About about(folder.context());
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // Once the window is exposed, all three timers must be running; before it was shown,
        // Timer3 was off.
        QVERIFY(about.Timer10->isActive() && about.Timer1->isActive() && about.Timer3->isActive());
        // Intervals are in milliseconds: 55 for scrolling and 700 for the colour cycle.
        QCOMPARE(about.Timer10->interval(), 55);
        QCOMPARE(about.Timer1->interval(), 700);
        if (escape)
            QTest::keyClick(&about, Qt::Key_Escape);
        else
            QTest::mouseClick(about.Command1, Qt::LeftButton);
        // Either way of closing hides the window and stops every timer.
        QVERIFY(!about.isVisible());
        QVERIFY(!about.Timer10->isActive() && !about.Timer1->isActive() && !about.Timer3->isActive());
    }
};

QTEST_MAIN(TestAbout)
#include "test_About.moc"
