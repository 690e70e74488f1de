/*
 * Builds a small five-band layout with round numbers and checks how the banded engine places it on
 * pages. The five bands are the report header (Section4), page header (Section2), detail
 * (Section1), page footer (Section3) and report footer (Section5). The tests cover where each
 * band's items land and how captions, pictures and the detail format hook are found by section and
 * item name. They also check that printing through the loaded printing module and saving a PDF
 * give the same text, and that a PDF write cut short by a file-size limit leaves the earlier file
 * unchanged.
 */
#include "PrintingModule.h"
#include "ReportPages.h"
#include "ReportPreview.h"
#include "ReportRenderer.h"
#include "ReportTestUtil.h"

#include <QPagedPaintDevice>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

// The banded engine on a small layout: where bands land, and the printer path.
class TestReportEngine : public QObject
{
    Q_OBJECT
private slots:
    void bandsLandOnPages_data();
    void bandsLandOnPages();
    void captionsAndPicturesBySectionAndName();
    void printerAndPdfDrawTheSamePages();
    void aPdfCutShortLeavesTheEarlierFile();
};

namespace {
// Page 10000 twips high with 1000 top and bottom margins; header 2000, page header 1000,
// detail 1000, page footer 500, report footer 1500.
Report::Document smallDocument(int rows)
{
    Report::Document document;
    Report::Layout& layout = document.layout;
    // The five values are width 8000, height 10000, a 500 left margin, and 1000 at top and bottom;
    // the heading's left edge at 500 checks the left margin.
    layout.page = {8000, 10000, 500, 1000, 1000};
    auto label = [](const QString& name, const QString& text) {
        Report::Item item;
        item.name = name;
        item.text = text;
        // Every item sits at its band's origin, so where it lands depends only on where its band
        // is placed.
        item.rect = QRect(0, 0, 3000, 400);
        return item;
    };
    layout.reportHeader.height = 2000;
    layout.reportHeader.items << label("Title", "Report");
    layout.pageHeader.height = 1000;
    layout.pageHeader.items << label("Heading", "Code");
    layout.detail.height = 1000;
    Report::Item field = label("Value", QString());
    field.kind = Report::ItemKind::Field;
    field.field = "Code";
    layout.detail.items << field;
    layout.pageFooter.height = 500;
    layout.pageFooter.items << label("Folio", "-");
    layout.reportFooter.height = 1500;
    layout.reportFooter.items << label("End", "End");
    QList<QVariantMap> list;
    for (int i = 1; i <= rows; ++i)
        list.append({{"Code", QString::number(i)}});
    // One row per code, 1 to rows, read through a list row source.
    document.rows = std::make_shared<Report::ListRowSource>(list);
    return document;
}
} // namespace

void TestReportEngine::bandsLandOnPages_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("rowsPerPage");
    QTest::addColumn<int>("footerPage");
    // Rows run from below the headers down to 10000 - 1000 - 500 = 8500: four rows on the
    // first page (from 4000), six on later ones (from 2000).
    QTest::newRow("no rows") << 0 << QList<int>{0} << 1;
    // Three rows end at 4000 + 3 × 1000 = 7000, and the 1500 report footer ends at 8500, so it
    // fits on page 1.
    QTest::newRow("footer fits below the rows") << 3 << QList<int>{3} << 1;
    // Four rows fill page 1 to 8000, where the footer would reach 9500, past 8500, so it goes to a
    // page 2 with no rows.
    QTest::newRow("footer moves to a page of its own") << 4 << QList<int>{4, 0} << 2;
    // Twelve rows give 4 + 6 + 2. On page 3 the rows end at 2000 + 2000 = 4000, leaving room for
    // the footer.
    QTest::newRow("rows over three pages") << 12 << QList<int>{4, 6, 2} << 3;
}

void TestReportEngine::bandsLandOnPages()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, rowsPerPage);
    QFETCH(int, footerPage);
    const QList<Report::Page> pages = Report::Paginator::paginate(smallDocument(rows));
    QCOMPARE(pages.size(), rowsPerPage.size());
    int next = 1;
    for (const Report::Page& page : pages) {
        // page.number counts from 1, and the codes must continue in order from one page to the
        // next.
        QCOMPARE(page.texts("Section1", "Value").size(), rowsPerPage.at(page.number - 1));
        for (const QString& code : page.texts("Section1", "Value"))
            QCOMPARE(code, QString::number(next++));
        QCOMPARE(page.find("Section4", "Title").size(), page.number == 1 ? 1 : 0);
        QCOMPARE(page.find("Section2", "Heading").size(), 1);
        QCOMPARE(page.find("Section5", "End").size(), page.number == footerPage ? 1 : 0);
        // The page footer sits at the bottom margin.
        QCOMPARE(page.find("Section3", "Folio").first()->item.rect.top(), 10000 - 1000 - 500);
        QCOMPARE(page.find("Section2", "Heading").first()->item.rect.left(), 500);
    }
}

void TestReportEngine::captionsAndPicturesBySectionAndName()
{
    Report::Document document = smallDocument(1);
    QVERIFY(document.layout.setCaption("Section5", "End", "Done"));
    // An unknown item name or section gives false and changes nothing.
    QVERIFY(!document.layout.setCaption("Section5", "Missing", "x"));
    QVERIFY(!document.layout.setCaption("Section9", "End", "x"));
    // "End" is a label, so setting a picture on it is refused.
    QVERIFY(!document.layout.setPicture("Section5", "End", QImage(2, 2, QImage::Format_RGB32)));
    // The format hook changes what a detail row prints, and its counter runs on.
    document.formatHook = [](Report::DetailFormat& format) {
        // The counter belongs to the format and persists across calls, so each row sees the next
        // number; the single row gets 1.
        ++*format.counter;
        format.setText("Value", format.row->value("Code").toString() + "/"
                                    + QString::number(*format.counter));
    };
    const Report::Page page = Report::Paginator::paginate(document).first();
    QCOMPARE(page.texts("Section5", "End"), QStringList{"Done"});
    QCOMPARE(page.texts("Section1", "Value"), QStringList{"1/1"});
}

void TestReportEngine::printerAndPdfDrawTheSamePages()
{
    QTemporaryDir dir;
    const Report::Document document = smallDocument(12);
    Report::Preview preview(document, nullptr);
    QCOMPARE(preview.pageCount(), 3);
    // The printer comes from the printing module the program loads from its folder.
    QString error;
    const std::unique_ptr<QPagedPaintDevice> device =
        Report::PrintingModule(KORVELIND_PROGRAM_DIR)
            .newPrinter(Report::pageLayoutOf(document), &error);
    QVERIFY2(device, qPrintable(error));
    auto* printer = dynamic_cast<QPrinter*>(device.get());
    QVERIFY(printer);
    QVERIFY(printer->pageLayout().pageSize().isEquivalentTo(
        Report::pageLayoutOf(document).pageSize()));
    // Sending the printer to a PDF file makes the printed pages readable with pdftotext.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(dir.filePath("printed.pdf"));
    preview.printTo(*printer);
    QVERIFY(preview.saveAsPdf(dir.filePath("saved.pdf")));
    const QString printed = ReportTestUtil::pdfText(dir.filePath("printed.pdf"));
    QCOMPARE(printed.count("Report"), 1);
    // The report header prints once, on page 1, and the page header prints once on each of the
    // three pages.
    QCOMPARE(printed.count("Code"), 3);
    // simplified() drops layout whitespace, which can differ between the two paths while the words
    // stay the same.
    QCOMPARE(printed.simplified(), ReportTestUtil::pdfText(dir.filePath("saved.pdf")).simplified());
    error.clear();
    QVERIFY(!preview.saveAsPdf(dir.filePath("no/such/folder/x.pdf"), &error));
    QVERIFY(!error.isEmpty());
    // A folder without the module: no printer, and a reason to show.
    error.clear();
    QVERIFY(!Report::PrintingModule(dir.path()).newPrinter(Report::pageLayoutOf(document), &error));
    QVERIFY(!error.isEmpty());
}

// A disk that fills during the write (here: a file-size limit) must not cost the PDF that
// stood there before.
void TestReportEngine::aPdfCutShortLeavesTheEarlierFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sheet.pdf");
    QVERIFY(Report::writePdf(smallDocument(1), path));
    const QString earlier = ReportTestUtil::pdfText(path);
    QVERIFY(earlier.contains("Report"));

    // Ignoring SIGXFSZ turns a write past the limit into a failed write instead of killing the
    // test process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // 1024 bytes is well below what a 40-row document needs, so the write fails partway.
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    QString error;
    const bool written = Report::writePdf(smallDocument(40), path, &error);
    // The limit is restored before pdfText, whose pdftotext child would otherwise inherit the
    // small limit.
    setrlimit(RLIMIT_FSIZE, &saved);

    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(ReportTestUtil::pdfText(path), earlier);
    // Apart from the old PDF, no partial or temporary file is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"sheet.pdf"});
}

QTEST_MAIN(TestReportEngine)
#include "test_ReportEngine.moc"
