// Every theme is readable: the main window, the test window and the scoring window are shown
// in each of the eleven themes and the contrast of what they show is read from their pixels.
#include "Contrast.h"
#include "Frm1.h"
#include "FrmTest.h"
#include "FrmkLID.h"
#include "PersianFonts.h"
#include "ShowMainWindow.h"
#include "TestProgramFolder.h"
#include "TestRun.h"
#include "Windows.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

namespace {

// Contrast ratios a control must reach: 4.5 for text in the normal state, 3.0 for buttons in the
// disabled pass, and 3.0 for the change the chosen answer makes on screen.
constexpr double textFloor = 4.5;
constexpr double disabledFloor = 3.0;
constexpr double markFloor = 3.0;

// The part of a window's picture where a control shows its text: a whole label or button;
// an option or check box without its indicator.
QRect textArea(QWidget* window, QWidget* control)
{
    // The default area is the whole control in its own coordinates; for radio and check boxes the
    // style's contents rectangle replaces it, so the indicator's colours are not read as text or
    // background.
    QRect area = control->rect();
    if (auto* button = qobject_cast<QAbstractButton*>(control);
        button && (qobject_cast<QRadioButton*>(control) || qobject_cast<QCheckBox*>(control))) {
        // The option is filled from the button so the style lays out the contents as it would for
        // that button; the text is set as well because initFrom does not copy it.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool radio = qobject_cast<QRadioButton*>(control);
        area = control->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, control);
    }
    // Only the top-left corner is mapped into window coordinates, so the rectangle can index the
    // window's grabbed image; its size stays the same.
    return QRect(control->mapTo(window, area.topLeft()), area.size());
}

bool showsText(QWidget* control)
{
    // A label with only whitespace is not measured, except the one named Picture1, which is
    // measured even when its text is empty.
    if (auto* label = qobject_cast<QLabel*>(control))
        return !label->text().trimmed().isEmpty()
               || control->objectName() == QLatin1String("Picture1");
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return !button->text().trimmed().isEmpty();
    // A line edit counts only while it holds text; a widget of any other type is never measured.
    if (auto* box = qobject_cast<QLineEdit*>(control))
        return !box->text().trimmed().isEmpty();
    return false;
}

// The controls of a window that show text, on screen now.
QList<QWidget*> textControls(QWidget* window)
{
    QList<QWidget*> controls;
    // findChildren searches all descendants, so controls inside frames are included; isVisibleTo
    // judges visibility relative to the window, and a control 4 pixels or less wide or high is
    // skipped.
    for (QWidget* control : window->findChildren<QWidget*>())
        if (control->isVisibleTo(window) && control->width() > 4 && control->height() > 4
            && showsText(control))
            controls << control;
    return controls;
}

// The lowest ratio seen in each category, starting at 21 so that std::min replaces it with the
// first measurement; a category with nothing measured keeps 21, and mark is set only for the test
// window.
struct Reading
{
    double text = 21;
    double disabled = 21;
    double mark = 21;
    // Faults collect across every readText call on the same Reading.
    QStringList faults; // every control under its floor
};

void readText(QWidget* window, Reading& reading, bool disabledPass)
{
    const QImage picture = window->grab().toImage();
    const double floor = disabledPass ? disabledFloor : textFloor;
    double& lowest = disabledPass ? reading.disabled : reading.text;
    for (QWidget* control : textControls(window)) {
        if (disabledPass && !qobject_cast<QAbstractButton*>(control))
            continue;
        const Contrast::Measure m = Contrast::text(picture.copy(textArea(window, control)));
        // lowest is a reference into the Reading, so the minimum accumulates across calls; the
        // test window's two readings, waiting and running, both feed one Reading.
        lowest = std::min(lowest, m.ratio);
        // The message names the window and the control, marks the disabled pass, and gives both
        // colours and the ratio to two places; the five strings fill %1 to %5, and the second arg
        // fills %6.
        if (m.ratio < floor)
            reading.faults << QStringLiteral("%1.%2%3: %4 on %5 = %6")
                                  .arg(window->objectName(), control->objectName(), disabledPass ? " (disabled)" : "",
                                       m.foreground.name(), m.background.name())
                                  .arg(m.ratio, 0, 'f', 2);
    }
}

// Reads the window as it is, then with every button disabled.
void readWindow(QWidget* window, Reading& reading)
{
    // The normal state is read first; then only the buttons that were visible and enabled are
    // disabled and remembered, so buttons that were already disabled stay disabled after the
    // buttons are enabled again.
    readText(window, reading, false);
    QList<QAbstractButton*> disabled;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(window) && button->isEnabled()) {
            button->setEnabled(false);
            disabled << button;
        }
    readText(window, reading, true);
    for (QAbstractButton* button : disabled)
        button->setEnabled(true);
}

// A table cell such as "7.2/4.1" or, with the mark, "7.2/4.1/3.5", each value to one place, padded
// to 16 characters.
QString cell(const Reading& r, bool withMark)
{
    QString text = QStringLiteral("%1/%2").arg(r.text, 0, 'f', 1).arg(r.disabled, 0, 'f', 1);
    if (withMark)
        text += QStringLiteral("/%1").arg(r.mark, 0, 'f', 1);
    return text.leftJustified(16);
}

} // namespace

// One data row per theme; each row appends a line to m_table, and cleanupTestCase prints the whole
// table.
class TestThemeContrast : public QObject
{
    Q_OBJECT

    QStringList m_table;

private slots:
    void initTestCase()
    {
        // The fonts are installed once, before any window is grabbed, so every measurement is of
        // text drawn in them.
        PersianFonts::install();
        // The header names the columns that cell fills: text/disabled for each window, and the
        // mark for the test window as well.
        m_table << QStringLiteral("theme  main (text/disabled)  test (text/disabled/mark)  scoring (text/disabled)");
    }

    void cleanupTestCase()
    {
        // A row is appended before its fault check, so a theme that fails only on contrast still
        // shows its numbers here.
        for (const QString& line : m_table)
            qInfo().noquote() << line;
    }

    // The windows are closed after every row, so the next theme starts with none left over.
    void cleanup() { closeAllWindows(); }

    void everyWindowIsReadable_data()
    {
        QTest::addColumn<int>("theme");
        // One row for each theme number from 1 to 11, named "theme N".
        for (int theme = 1; theme <= 11; ++theme)
            QTest::addRow("theme %d", theme) << theme;
    }

    void everyWindowIsReadable()
    {
        QFETCH(int, theme);
        QPointer<Frm1> latest; // outlives the folder, whose context hands main windows to it
        TestProgramFolder folder;
        QVERIFY(folder.isValid());
        // The theme number, a name and an address are written into the settings row before any
        // window of this row is opened.
        folder.exec("UPDATE Theme SET TH = ?, Name = ?, Adress = ?",
                    {QString::number(theme), QStringLiteral("مرکز مشاوره آرامش"),
                     QStringLiteral("تهران، خيابان آزادي")});
        // The subject with code "5" is the one whose code is queued for the test window below.
        folder.addSubject("5", {{"FName", QStringLiteral("سارا")}, {"LName", QStringLiteral("رضايي")},
                                {"Sen", "29"}, {"Jens", QStringLiteral("زن")}});

        // The main window, with the hint bar shown by a pointer over the menu.
        Reading main;
        {
            Frm1* window = showMainWindow(folder, latest);
            QVERIFY(window);
            QTest::mouseMove(window->Command1, QPoint(10, 10));
            readWindow(window, main);
            // The main window is closed before the test window is opened, so neither covers the
            // other in a grab.
            closeAllWindows();
        }

        // The test window waiting, then running with an answer chosen.
        Reading test;
        {
            // The input is queued before TestRun::open; it is the code of the subject added above.
            folder.services().queueInput("5");
            std::unique_ptr<FrmTest> window = TestRun::open(folder.context(), nullptr);
            QVERIFY(window);
            window->show();
            readWindow(window.get(), test);
            window->Command1->click();
            QRadioButton* option = window->Option3;
            // The same window-relative rectangle of Option3 is grabbed before and after checking
            // it, so Contrast::mark compares identical pixels with and without the choice.
            const QRect area(option->mapTo(window.get(), QPoint(0, 0)), option->size());
            const QImage before = window->grab().toImage().copy(area);
            option->setChecked(true);
            const QImage after = window->grab().toImage().copy(area);
            const Contrast::Measure mark = Contrast::mark(before, after);
            // If no change is found the test fails outright, rather than recording a contrast
            // fault.
            QVERIFY2(mark.found, "choosing an answer must show on screen");
            test.mark = mark.ratio;
            if (mark.ratio < markFloor)
                test.faults << QStringLiteral("FrmTest.Option3 mark: %1 on %2 = %3")
                                   .arg(mark.foreground.name(), mark.background.name())
                                   .arg(mark.ratio, 0, 'f', 2);
            // Read again in the running state; the same Reading keeps the lower of the waiting and
            // running values.
            readWindow(window.get(), test);
        }

        Reading scoring;
        {
            // The scoring window lives on the stack and is destroyed when the block ends.
            FrmkLID window(folder.context());
            window.show();
            readWindow(&window, scoring);
        }

        // The padding of 6, 26 and 27 characters lines the values up under the header.
        m_table << QStringLiteral("%1 %2 %3 %4")
                       .arg(QString::number(theme).leftJustified(6), cell(main, false).leftJustified(26),
                            cell(test, true).leftJustified(27), cell(scoring, false));
        // The faults of all three windows are joined into one failure message, so every low
        // control of the theme is reported at once.
        const QStringList faults = QStringList() << main.faults << test.faults << scoring.faults;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestThemeContrast)
#include "test_theme_contrast.moc"
