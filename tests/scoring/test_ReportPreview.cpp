// The preview window of the printed results: Persian, named after what it shows, on the
// screen, and careful with existing PDF files.
#include "PersianDate.h"
#include "PersianFonts.h"
#include "ReportNames.h"
#include "ReportPreview.h"
#include "ReportTestUtil.h"
#include "ResultReports.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// Fills a file with a marker, to see whether it was replaced.
void writeMarker(const QString& path)
{
    // Opening with WriteOnly truncates any earlier content, so the file afterwards holds exactly
    // the six marker bytes that fileStart reads back.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("marker");
}

// Reads only the first six bytes, which is enough for both "marker" and the "%PDF" header. A file
// that cannot be opened, such as one never written, gives an empty array, so startsWith("%PDF") is
// then false.
QByteArray fileStart(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(6) : QByteArray();
}

// Removes the allowed Latin tokens first, then returns true at the first character left whose
// Unicode script is Latin. Digits, spaces, '+' and punctuation belong to the common script, so
// they never count as Latin.
bool hasLatinWord(const QString& text)
{
    // "PDF" and key names are the only Latin a Persian user meets in these captions.
    QString rest = text;
    rest.remove(QStringLiteral("PDF")).remove(QStringLiteral("Ctrl+P")).remove(QStringLiteral("Ctrl+S"));
    for (const QChar ch : rest)
        if (ch.script() == QChar::Script_Latin)
            return true;
    return false;
}

} // namespace

class TestReportPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PersianFonts::install(); }
    // Deletes every preview still open after each test function, so the next test starts with none
    // and can expect openPreviews() to hold only the window it opened.
    void cleanup()
    {
        for (Report::Preview* preview : ResultReports::openPreviews())
            delete preview;
    }

    // Each row gives the report kind, the group or subject code, and the expected window title and
    // file name. The file name carries the Persian date with dashes instead of slashes, and the
    // code passes through fileNamePart: "A/B:C" keeps its slashes in the title but becomes "A-B-C"
    // in the file name, and "..\x" becomes "-x" because the backslash turns into a dash and the
    // leading dots are stripped.
    void namesSayWhatAndWhen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        // 1404/09/21 is 12 December 2025.
        QTest::newRow("all") << "all" << "" << QStringLiteral("گزارش نتایج همه آزمودنی‌ها")
                             << QStringLiteral("نتایج همه آزمودنی‌ها 1404-09-21");
        QTest::newRow("group") << "group" << QStringLiteral("الف")
                               << QStringLiteral("گزارش نتایج گروه «الف»")
                               << QStringLiteral("نتایج گروه الف 1404-09-21");
        QTest::newRow("group with slashes") << "group" << "A/B:C"
                                            << QStringLiteral("گزارش نتایج گروه «A/B:C»")
                                            << QStringLiteral("نتایج گروه A-B-C 1404-09-21");
        QTest::newRow("sheet") << "sheet" << "12" << QStringLiteral("برگه نتیجه آزمودنی با کد 12")
                               << QStringLiteral("برگه نتیجه آزمودنی 12 1404-09-21");
        QTest::newRow("sheet, code with dots") << "sheet" << "..\\x" << QStringLiteral("برگه نتیجه آزمودنی با کد ..\\x")
                                               << QStringLiteral("برگه نتیجه آزمودنی -x 1404-09-21");
    }
    void namesSayWhatAndWhen()
    {
        QFETCH(QString, kind);
        QFETCH(QString, who);
        QFETCH(QString, title);
        QFETCH(QString, file);
        const QDate printed(2025, 12, 12);
        // The date conversion is checked first, so a wrong date fails here rather than being
        // blamed on the name builders.
        QCOMPARE(PersianDate(printed, 0), QStringLiteral("1404/09/21"));
        // Any kind other than "all" or "group" falls through to the single-subject sheet.
        const ReportNames::Name name = kind == "all"     ? ReportNames::allSubjects(printed)
                                       : kind == "group" ? ReportNames::group(who, printed)
                                                         : ReportNames::sheet(who, printed);
        QCOMPARE(name.title, title);
        QCOMPARE(name.fileName, file);
    }

    void fileNamePartsLoseWhatFileSystemsRefuse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("part");
        QTest::newRow("plain") << QStringLiteral("گروه ۲") << QStringLiteral("گروه ۲");
        // Each refused character becomes one dash rather than being dropped, so the words it
        // separated stay apart.
        QTest::newRow("refused") << "a/b\\c:d*e?f\"g<h>i|j" << "a-b-c-d-e-f-g-h-i-j";
        QTest::newRow("control") << QStringLiteral("a\tb\nc") << "a-b-c";
        // Spaces and dots are trimmed from both ends only, so a text made of nothing but dots
        // leaves an empty part.
        QTest::newRow("ends") << " ..name.. " << "name";
        QTest::newRow("only dots") << "..." << "";
    }
    void fileNamePartsLoseWhatFileSystemsRefuse()
    {
        QFETCH(QString, text);
        QFETCH(QString, part);
        QCOMPARE(ReportNames::fileNamePart(text), part);
    }

    // The expected rectangles keep a 24-pixel margin inside the available area and centre the
    // window. A 900x1200 page in 1280x1000 shrinks to height 1000 - 48 = 952 at y 24, with x =
    // (1280 - 900) / 2 = 190. A 400x300 window beside a panel ending at x 64 lands at 64 + (1216 -
    // 400) / 2 = 472. An oversized 3000x3000 window becomes 752x552 at x 24 and y 30 + 24 = 54.
    void fitsIntoTheFreeArea_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("tall page on a 1000-pixel screen")
            << QSize(900, 1200) << QRect(0, 0, 1280, 1000) << QRect(190, 24, 900, 952);
        QTest::newRow("small window, panel on the left")
            << QSize(400, 300) << QRect(64, 0, 1216, 1000) << QRect(472, 350, 400, 300);
        QTest::newRow("too wide and too tall")
            << QSize(3000, 3000) << QRect(0, 30, 800, 600) << QRect(24, 54, 752, 552);
    }
    void fitsIntoTheFreeArea()
    {
        QFETCH(QSize, wanted);
        QFETCH(QRect, available);
        QFETCH(QRect, placed);
        QCOMPARE(Report::fitIntoArea(wanted, available), placed);
    }

    void previewIsPersianAndOnTheScreen()
    {
        TestProgramFolder folder;
        // Sixty subjects in one group fill two pages, which gives the page label and the next
        // button somewhere to move to.
        for (int i = 1; i <= 60; ++i)
            folder.addSubject(QString::number(i), {{"Group", QStringLiteral("الف")}});
        ResultReports::showTable(folder.context(), nullptr,
                                 SubjectFilter::by(SubjectField::Group, QStringLiteral("الف")));
        QCOMPARE(ResultReports::openPreviews().size(), 1);
        Report::Preview* preview = ResultReports::openPreviews().first();
        QCOMPARE(preview->windowTitle(), QStringLiteral("گزارش نتایج گروه «الف»"));
        // Every push button must have a tooltip, and neither its text nor its tooltip may hold
        // Latin letters beyond the allowed tokens. The object name is printed when the tooltip is
        // empty, because that tooltip has nothing else to show.
        for (QPushButton* button : preview->findChildren<QPushButton*>()) {
            QVERIFY2(!hasLatinWord(button->text()), qPrintable(button->text()));
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
            QVERIFY2(!hasLatinWord(button->toolTip()), qPrintable(button->toolTip()));
        }
        // The page label is expected in Persian digits, counting from one.
        QCOMPARE(preview->pageLabel->text(), QStringLiteral("صفحه ۱ از ۲"));
        preview->nextButton->click();
        QCOMPARE(preview->pageLabel->text(), QStringLiteral("صفحه ۲ از ۲"));
        // The window is placed correctly only if its frame, title bar included, lies inside the
        // screen's available area, which leaves out panels.
        const QRect available = preview->screen()->availableGeometry();
        QVERIFY2(available.contains(preview->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(preview->frameGeometry().width())
                                .arg(preview->frameGeometry().height()).arg(available.width())
                                .arg(available.height())));
        // The page is seen across its whole width.
        QVERIFY(preview->width() > 500);
    }

    void pdfNameSaysWhatItHolds()
    {
        TestProgramFolder folder;
        folder.addSubject("7");
        // No file name is queued, so the scripted save dialog is treated as cancelled and only the
        // proposal it received is checked.
        ResultReports::showTable(folder.context(), nullptr, SubjectFilter::everyone());
        Report::Preview* preview = ResultReports::openPreviews().first();
        QCOMPARE(preview->windowTitle(), QStringLiteral("گزارش نتایج همه آزمودنی‌ها"));
        preview->pdfButton->click(); // the dialog is cancelled: nothing is written
        // The scripted services record each dialog they are asked for, so exactly one save call
        // means the button asked only once.
        const auto dialogs = folder.services().callsOf(ScriptedDesktopServices::Kind::SaveFile);
        QCOMPARE(dialogs.size(), 1);
        const QFileInfo proposed(dialogs.first().initialPath);
        // The proposed name is the report's file name with today's Persian date, slashes turned to
        // dashes, plus .pdf. It must be an absolute path and must not name a file that already
        // exists.
        QCOMPARE(proposed.fileName(),
                 QStringLiteral("نتایج همه آزمودنی‌ها %1.pdf")
                     .arg(PersianDate(QDate::currentDate(), 0).replace('/', '-')));
        QVERIFY(proposed.isAbsolute());
        QVERIFY(!proposed.exists());
    }

    // An existing file is replaced only after a Yes.
    void existingPdfIsReplacedOnlyWhenConfirmed_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("typedWithoutExtension");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        // An answer of -1 queues nothing, since a new file must not raise any question. The last
        // row types the name without .pdf, so the preview must add the extension before it checks
        // whether the file exists.
        QTest::newRow("new file: no question") << false << false << -1 << true;
        QTest::newRow("existing, No") << true << false << int(DesktopServices::Answer::No) << false;
        QTest::newRow("existing, Yes") << true << false << int(DesktopServices::Answer::Yes) << true;
        QTest::newRow("existing once .pdf is added, No")
            << true << true << int(DesktopServices::Answer::No) << false;
    }
    void existingPdfIsReplacedOnlyWhenConfirmed()
    {
        QFETCH(bool, exists);
        QFETCH(bool, typedWithoutExtension);
        QFETCH(int, answer);
        QFETCH(bool, written);
        TestProgramFolder folder;
        folder.addSubject("7");
        const QString path = QDir(folder.path()).filePath(QStringLiteral("نتایج.pdf"));
        if (exists)
            writeMarker(path);
        // chopped(4) drops the four characters of ".pdf".
        folder.services().queueFileName(typedWithoutExtension ? path.chopped(4) : path);
        if (answer >= 0)
            folder.services().queueAnswer(DesktopServices::Answer(answer));
        ResultReports::showTable(folder.context(), nullptr, SubjectFilter::everyone());
        ResultReports::openPreviews().first()->pdfButton->click();

        const auto questions = folder.services().callsOf(ScriptedDesktopServices::Kind::MessageBox);
        // Exactly one question is expected when the file exists, and it must offer Yes and No and
        // show the path with native separators.
        QCOMPARE(questions.size(), exists ? 1 : 0);
        if (exists) {
            QCOMPARE(questions.first().buttons, DesktopServices::Buttons::YesNo);
            QVERIFY(questions.first().text.contains(QDir::toNativeSeparators(path)));
        }
        // A written file starts with the PDF header. A refused one must still hold the marker,
        // which shows it was neither replaced nor truncated.
        QCOMPARE(fileStart(path).startsWith("%PDF"), written);
        if (exists && !written)
            QCOMPARE(fileStart(path), QByteArray("marker"));
    }
};

QTEST_MAIN(TestReportPreview)
#include "test_ReportPreview.moc"
