/*
 * Checks the results reports built from a test program folder. tablePages turns the stored
 * subjects chosen by a SubjectFilter into laid-out pages, whose items are looked up by section and
 * item name, and sheetDocument builds the one-subject sheet. Long tables go through tableDocument
 * and Report::Paginator, whose saved state lets a page be laid out again. StreamedTableRows reads
 * stored subjects in blocks of pageRows. The preview opened by showTable is driven through its
 * buttons, and writePdf output is checked by extracting its text with pdfText and matching it
 * against fold of the expected strings.
 */
#include "PersianFonts.h"
#include "ReportPreview.h"
#include "ReportRenderer.h"
#include "ReportTestUtil.h"
#include "ResultReportRows.h"
#include "ResultReports.h"
#include "ScoringLayouts.h"
#include "ScoringTexts.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

using namespace ReportTestUtil;
namespace TableField = ScoringLayouts::TableField;

namespace {
// Shorthand for a filter on the subject's stored group field.
SubjectFilter groupOf(const QString& group)
{
    return SubjectFilter::by(SubjectField::Group, group);
}
} // namespace

// The table of subjects and the sheet of one subject, as laid out on pages and as PDF.
class TestResultReports : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PersianFonts::install(); }
    void tableListsEverySubjectWithRowNumbers();
    void groupTableHasOnlyTheGroupAndNoNameOrLogo();
    void logoFollowsFlagAndStoredPicture_data();
    void logoFollowsFlagAndStoredPicture();
    void longTableBreaksOntoPagesWithHeaderOnEach();
    void storedTableIsReadAPageAtATime();
    void previewShowsPagesAndClosesItself();
    void pdfOfEachLayoutHoldsItsTexts();
};

void TestResultReports::tableListsEverySubjectWithRowNumbers()
{
    TestProgramFolder folder;
    QVERIFY(folder.isValid());
    folder.addSubject("7", {{"Group", "B"}, {"Sen", "30"}, {"eshgh", "63"}, {"khoshbavari", "21"}});
    folder.addSubject("3", {{"Group", "A"}, {"Sen", "25"}}); // not scored yet
    folder.addSubject("12", {{"Group", "B"}, {"eshgh", "40"}});

    // Rows follow the order in which the subjects were added (7, 3, 12), not the order of their
    // codes, and the row number column counts 1, 2, 3 along them.
    const QList<Report::Page> pages = ResultReports::tablePages(folder.context(), SubjectFilter::everyone());
    QCOMPARE(pages.size(), 1);
    const QList<QStringList> rows = pages.first().detailRows();
    QCOMPARE(rows.size(), 3);
    // Columns right to left: row number, code, group, age, ..., the six scores.
    QCOMPARE(rows[0].mid(0, 4), (QStringList{"1", "7", "B", "30"}));
    QCOMPARE(rows[1].mid(0, 4), (QStringList{"2", "3", "A", "25"}));
    QCOMPARE(rows[2].mid(0, 3), (QStringList{"3", "12", "B"}));
    // From column 7 on come the six scores in order. Subject 7 has only the first and last stored,
    // so the four between print empty, and subject 3, not scored, gets six empty cells.
    QCOMPARE(rows[0].mid(7), (QStringList{"63", "", "", "", "", "21"}));
    QCOMPARE(rows[1].mid(7), QStringList(6, QString()));
}

void TestResultReports::groupTableHasOnlyTheGroupAndNoNameOrLogo()
{
    TestProgramFolder folder;
    // The clinic's name and address are stored, the logo flag is on and a logo is stored, so
    // anything absent below is left out by the group table itself.
    folder.exec("UPDATE Theme SET Name = ?, Adress = ?", {"کلينيک آرامش", "تهران، خيابان يک"});
    setLogoFlag(folder, true);
    storeLogo(folder);
    folder.addSubject("1", {{"Group", "A"}});
    folder.addSubject("2", {{"Group", "B"}});
    folder.addSubject("3", {{"Group", "A"}});
    folder.addSubject("4", {{"Group", "O'Neil"}});

    const QList<Report::Page> pages = ResultReports::tablePages(folder.context(), groupOf("A"));
    QCOMPARE(pages.size(), 1);
    const Report::Page& page = pages.first();
    // Only subjects 1 and 3 are in group A, and their row numbers start again at 1.
    QCOMPARE(page.texts("Section1", "txtCode"), (QStringList{"1", "3"}));
    QCOMPARE(page.texts("Section1", "Text1"), (QStringList{"1", "2"}));
    // The name label holds a single space instead of the clinic name, the footer still prints the
    // address, and the logo item is present but carries no picture.
    QCOMPARE(page.texts("Section4", "Label9"), QStringList{" "});
    QCOMPARE(page.texts("Section5", "Label14"), QStringList{"تهران، خيابان يک"});
    QVERIFY(page.find("Section4", "Image4").first()->item.picture.isNull());
    // A value with an apostrophe is just a value.
    QCOMPARE(ResultReports::tablePages(folder.context(), groupOf("O'Neil")).first()
                 .texts("Section1", "txtCode"),
             QStringList{"4"});
}

void TestResultReports::logoFollowsFlagAndStoredPicture_data()
{
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("printed");
    // The logo is printed only when the flag is on and a picture is stored. In every row the table
    // of all subjects still prints the clinic's name.
    QTest::newRow("flag off, logo stored") << false << true << false;
    QTest::newRow("flag on, no logo") << true << false << false;
    QTest::newRow("flag on, logo stored") << true << true << true;
}

void TestResultReports::logoFollowsFlagAndStoredPicture()
{
    QFETCH(bool, flag);
    QFETCH(bool, stored);
    QFETCH(bool, printed);
    TestProgramFolder folder;
    setLogoFlag(folder, flag);
    if (stored)
        storeLogo(folder);
    folder.exec("UPDATE Theme SET Name = ?", {"کلينيک"});
    folder.addSubject("1");
    const QList<Report::Page> pages = ResultReports::tablePages(folder.context(), SubjectFilter::everyone());
    QCOMPARE(!pages.first().find("Section4", "Image4").first()->item.picture.isNull(), printed);
    QCOMPARE(pages.first().texts("Section4", "Label9"), QStringList{"کلينيک"});
}

void TestResultReports::longTableBreaksOntoPagesWithHeaderOnEach()
{
    // A hundred rows are built in memory without a store, so pagination is tested apart from
    // reading subjects.
    QList<QVariantMap> rows;
    for (int i = 1; i <= 100; ++i)
        rows.append({{TableField::code, QString::number(1000 + i)}, {TableField::group, "C"}});
    const QString name = "N";
    const Report::Document document = ResultReports::tableDocument(rows, &name, "addr", QImage());
    const QList<Report::Page> pages = Report::Paginator::paginate(document);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));

    // The lowest point an item may reach is the page height less its bottom margin; an item below
    // it would be cut off in print.
    const int bottom = document.layout.page.height - document.layout.page.bottom;
    int expectedNumber = 1;
    for (const Report::Page& page : pages) {
        // The column header repeats on every page, the name block appears only on page 1 and the
        // address footer only on the last page. page.number counts from 1.
        QCOMPARE(page.texts("Section2", "Label5"), QStringList{ScoringTexts::headRow()});
        QCOMPARE(page.find("Section4", "Label9").size(), page.number == 1 ? 1 : 0);
        QCOMPARE(page.find("Section5", "Label14").size(), page.number == pages.size() ? 1 : 0);
        // Row numbers run on across page breaks, so after 100 rows the counter stands at 101.
        for (const QString& number : page.texts("Section1", "Text1"))
            QCOMPARE(number, QString::number(expectedNumber++));
        for (const Report::PlacedItem& placed : page.items)
            QVERIFY2(placed.item.rect.bottom() <= bottom, qPrintable(placed.item.name));
    }
    QCOMPARE(expectedNumber, 101);

    // Laying a page out again from where it starts gives the same page.
    Report::Paginator paginator(document);
    Report::Page page;
    paginator.nextPage(&page);
    // state() taken after the first nextPage is where the second page starts. Restoring it into a
    // fresh paginator must reproduce the second page's rows without laying out the first page
    // again.
    const Report::Paginator::State secondStart = paginator.state();
    paginator.nextPage(&page);
    Report::Paginator again(document);
    again.restore(secondStart);
    Report::Page replay;
    again.nextPage(&replay);
    QCOMPARE(replay.texts("Section1", "Text1"), pages[1].texts("Section1", "Text1"));
}

void TestResultReports::storedTableIsReadAPageAtATime()
{
    // More subjects than several read pages hold; every third one in group B.
    TestProgramFolder folder;
    // Two full blocks plus 90 rows, so reading crosses two block boundaries and ends in a partial
    // block.
    const int count = 2 * StreamedTableRows::pageRows + 90;
    // Wrapping the inserts in one transaction keeps each of them from committing on its own.
    folder.exec("BEGIN");
    for (int i = 1; i <= count; ++i)
        folder.addSubject(QString::number(i), {{"Group", i % 3 ? "A" : "B"}});
    folder.exec("COMMIT");

    struct Case
    {
        SubjectFilter filter;
        QStringList codes;
    };
    QStringList all, groupB;
    for (int i = 1; i <= count; ++i) {
        all << QString::number(i);
        if (i % 3 == 0)
            groupB << QString::number(i);
    }
    // The three filters cover everyone, a third of the subjects, and a group with no subjects,
    // which must give no rows at all. In each case the last row number equals the number of rows,
    // so numbering counts only the matched subjects.
    for (const Case& c : {Case{SubjectFilter::everyone(), all}, Case{groupOf("B"), groupB},
                         Case{groupOf("Z"), {}}}) {
        QStringList codes, numbers;
        for (const Report::Page& page : ResultReports::tablePages(folder.context(), c.filter)) {
            codes += page.texts("Section1", "txtCode");
            numbers += page.texts("Section1", "Text1");
        }
        QCOMPARE(codes, c.codes);
        QCOMPARE(numbers.size(), c.codes.size());
        if (!numbers.isEmpty())
            QCOMPARE(numbers.last(), QString::number(c.codes.size()));
    }

    // Going back to an earlier row after the last one (the preview turning back a page), and a
    // row deleted after the table was counted: it prints empty, the others stay in place.
    StreamedTableRows rows(folder.context().store(), SubjectFilter::everyone());
    // row() takes a 0-based index: index 3 is code 4, and index pageRows + 1 is code pageRows + 2.
    // Asking for the last row first and then for earlier ones makes the reader go back to earlier
    // blocks.
    QCOMPARE(rows.rowCount(), count);
    QCOMPARE(rows.row(count - 1).value(TableField::code).toString(), QString::number(count));
    QCOMPARE(rows.row(3).value(TableField::code).toString(), QString("4"));
    QCOMPARE(rows.row(StreamedTableRows::pageRows + 1).value(TableField::code).toString(),
             QString::number(StreamedTableRows::pageRows + 2));
    // The last subject is deleted before shrinking is built, so it counts count - 1 rows. Deleting
    // code 2 afterwards leaves that count unchanged while the later rows move up one: index 1
    // becomes code 3, and the last counted index, count - 2, comes back empty, as does any index
    // past the count.
    folder.exec("DELETE FROM IDE WHERE Code = ?", {QString::number(count)});
    StreamedTableRows shrinking(folder.context().store(), SubjectFilter::everyone());
    folder.exec("DELETE FROM IDE WHERE Code = '2'");
    QCOMPARE(shrinking.rowCount(), count - 1);
    QCOMPARE(shrinking.row(0).value(TableField::code).toString(), QString("1"));
    QCOMPARE(shrinking.row(1).value(TableField::code).toString(), QString("3"));
    QVERIFY(shrinking.row(count - 2).isEmpty());
    QVERIFY(shrinking.row(count + 5).isEmpty());
}

void TestResultReports::previewShowsPagesAndClosesItself()
{
    TestProgramFolder folder;
    for (int i = 1; i <= 60; ++i)
        folder.addSubject(QString::number(i), {{"Group", "D"}});
    // Sixty subjects in group D make at least two pages. The preview's current page counts from 0,
    // and its previous button is disabled on the first page.
    ResultReports::showTable(folder.context(), nullptr, groupOf("D"));
    QList<Report::Preview*> previews = ResultReports::openPreviews();
    QCOMPARE(previews.size(), 1);
    QPointer<Report::Preview> preview = previews.first();
    QVERIFY(preview->pageCount() >= 2);
    QCOMPARE(preview->currentPage(), 0);
    QVERIFY(!preview->previousButton->isEnabled());
    preview->nextButton->click();
    QCOMPARE(preview->currentPage(), 1);
    // The first row number on the second page is one more than the number of rows on the first
    // page.
    QCOMPARE(preview->page(1).texts("Section1", "Text1").first(),
             QString::number(preview->page(0).texts("Section1", "Text1").size() + 1));

    // Saving as PDF asks for a file name through the desktop services.
    const QString pdf = QDir(folder.path()).filePath("group");
    // The queued name has no extension. The file written is that name plus .pdf, and a size over
    // 1000 bytes shows that a real document was written.
    folder.services().queueFileName(pdf);
    preview->pdfButton->click();
    QVERIFY(QFileInfo(pdf + ".pdf").size() > 1000);

    // A picture of the window is saved to the temp folder for viewing by hand; nothing checks it.
    preview->grab().save(QDir::temp().filePath("korvelind-preview.png"));
    preview->close();
    // The QPointer turns null once the closed preview is deleted. QTRY_VERIFY keeps processing
    // events until then, because the deletion may be carried out by the event loop.
    QTRY_VERIFY(preview.isNull());
}

void TestResultReports::pdfOfEachLayoutHoldsItsTexts()
{
    TestProgramFolder folder;
    folder.exec("UPDATE Theme SET Name = ?, Adress = ?",
                {"مرکز مشاوره آرامش", "تهران، خيابان آزادي، پلاک ۱۲"});
    setLogoFlag(folder, true);
    storeLogo(folder);
    folder.addSubject("101", {{"FName", "مريم"}, {"Group", "A"}, {"Sen", "27"}, {"Jens", "زن"},
                              {"Taahol", "مجرد"}, {"Tahsil", "کارشناسي"}, {"eshgh", "63"},
                              {"tajrobeh", "42"}, {"eedealnegari", "42"}, {"motazad", "16"},
                              {"asanbini", "21"}, {"khoshbavari", "21"}});
    folder.addSubject("102", {{"FName", "علي"}, {"Group", "B"}});

    // The PDF is written to the temp folder and its text extracted. Expected texts go through fold
    // before the search, so both sides are compared in the same form.
    const QString tablePdf = QDir::temp().filePath("korvelind-DataRPrint.pdf");
    QVERIFY(Report::writePdf(ResultReports::tableFor(folder.context(), SubjectFilter::everyone()), tablePdf));
    const QString table = pdfText(tablePdf);
    QVERIFY2(table.contains(fold(ScoringTexts::headEducation())), qPrintable(table));
    QVERIFY(table.contains(fold("مرکز مشاوره آرامش")));
    QVERIFY(table.contains("101"));

    // The sheet is filled from this Sheet value rather than read from the store, while the
    // letterhead comes from the stored clinic settings.
    ResultReports::Sheet shown;
    shown.subject.code = "101";
    shown.subject.group = "A";
    shown.subject.age = "27";
    shown.subject.sex = "زن";
    shown.subject.maritalStatus = "مجرد";
    shown.subject.education = "کارشناسي";
    shown.scores.sums = {"63", "42", "42", "16", "21", "21"};
    const QString sheetPdf = QDir::temp().filePath("korvelind-DataR1.pdf");
    int pages = 0;
    const ResultReports::Letterhead letterhead =
        ResultReports::letterhead(folder.context().store());
    // The last argument receives the number of pages written, and the whole sheet must fit on one
    // page.
    QVERIFY(Report::writePdf(ResultReports::sheetDocument(folder.context(), shown, letterhead),
                             sheetPdf, nullptr, &pages));
    QCOMPARE(pages, 1);
    const QString sheet = pdfText(sheetPdf);
    // The title wraps inside its tab; every word of it is printed.
    for (const QString& word : ScoringTexts::sheetTitle().split(' '))
        QVERIFY2(sheet.contains(fold(word)), qPrintable(sheet));
    // The education value and a word of the stored address must both appear in the printed sheet.
    QVERIFY(sheet.contains(fold("کارشناسي")));
    QVERIFY2(sheet.contains(fold("آزادي")), qPrintable(sheet)); // the clinic's address
}

QTEST_MAIN(TestResultReports)
#include "test_ResultReports.moc"
