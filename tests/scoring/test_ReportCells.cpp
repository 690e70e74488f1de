// Every text of every report stays inside its own cell or box, whatever the length of the
// values, and the clinic's logo keeps its proportions: read back from the printed PDF.
#include "PersianFonts.h"
#include "ReportRenderer.h"
#include "ReportTestUtil.h"
#include "ResultReports.h"
#include "RoundLogo.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace ReportTestUtil;

namespace {

// A value of the given number of letters, cut from a long education.
QString valueOfLength(int letters)
{
    const QString words = QStringLiteral("کارشناسي ارشد روانشناسي باليني ");
    QString text;
    while (text.size() < letters)
        text += words;
    return text.left(letters).trimmed();
}

struct Word
{
    QString text;
    QRectF box; // twips from the page's top-left corner
};

// The words of each page of a PDF with their boxes, as `pdftotext -bbox` finds them.
QList<QList<Word>> pdfWords(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    QList<QList<Word>> pages;
    static const QRegularExpression tag(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            pages.append(QList<Word>());
            continue;
        }
        const double x0 = m.captured(1).toDouble() * 20, y0 = m.captured(2).toDouble() * 20;
        const double x1 = m.captured(3).toDouble() * 20, y1 = m.captured(4).toDouble() * 20;
        if (!pages.isEmpty())
            pages.last().append({m.captured(5), QRectF(QPointF(x0, y0), QPointF(x1, y1))});
    }
    return pages;
}

// The boxes of the page's texts: labels and fields that print something.
QList<QRectF> textBoxes(const Report::Page& page)
{
    QList<QRectF> boxes;
    for (const Report::PlacedItem& placed : page.items)
        if ((placed.item.kind == Report::ItemKind::Label
             || placed.item.kind == Report::ItemKind::Field)
            && !placed.item.text.trimmed().isEmpty())
            boxes << QRectF(placed.item.rect);
    return boxes;
}

const QStringList textFields = {"Code", "FName", "LName", "Sen", "Jens", "Taahol", "Tahsil",
                                "Group"};
const QStringList scoreFields = {"eshgh", "tajrobeh", "eedealnegari", "motazad", "asanbini",
                                 "khoshbavari"};

// The report as printed with every text of the given length: the clinic's name and address
// and each value of the subject (the table's scores too; the sheet's scores stay scores, so
// that its chart is drawn).
Report::Document reportWith(TestProgramFolder& folder, const QString& report, int letters)
{
    const QString value = valueOfLength(letters);
    folder.exec("UPDATE Theme SET Name = ?, Adress = ?", {value, value});
    setLogoFlag(folder, true);
    storeLogo(folder, RoundLogo::image());
    QVariantMap fields;
    for (const QString& field : textFields)
        fields.insert(field, value);
    const QList<int> scores = {36, 24, 24, 16, 12, 12};
    for (int i = 0; i < scoreFields.size(); ++i)
        fields.insert(scoreFields[i], report == "sheet" ? QString::number(scores[i]) : value);
    folder.addSubject(value, fields);
    if (report == "all subjects")
        return ResultReports::tableFor(folder.context(), SubjectFilter::everyone());
    if (report == "group")
        return ResultReports::tableFor(folder.context(),
                                       SubjectFilter::by(SubjectField::Group, value));
    ResultReports::Sheet sheet;
    for (QString* text : {&sheet.subject.code, &sheet.subject.group, &sheet.subject.age,
                          &sheet.subject.sex, &sheet.subject.maritalStatus,
                          &sheet.subject.education})
        *text = value;
    for (int i = 0; i < scores.size(); ++i)
        sheet.scores.sums[i] = QString::number(scores[i]);
    return ResultReports::sheetDocument(folder.context(), sheet,
                                        ResultReports::letterhead(folder.context().store()));
}

} // namespace

class TestReportCells : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PersianFonts::install(); }

    void everyWordStaysInItsCell_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("letters");
        for (const char* report : {"all subjects", "group", "sheet"})
            for (int letters : {5, 30, 80})
                QTest::addRow("%s, %d letters", report, letters) << QString(report) << letters;
    }
    void everyWordStaysInItsCell()
    {
        QFETCH(QString, report);
        QFETCH(int, letters);
        TestProgramFolder folder;
        const Report::Document document = reportWith(folder, report, letters);
        const QList<Report::Page> pages = Report::Paginator::paginate(document);
        const QString pdf = QDir(folder.path()).filePath("report.pdf");
        QVERIFY(Report::writePdf(document, pdf));
        if (qEnvironmentVariableIsSet("KORVELIND_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("KORVELIND_KEEP_PDF")
                                 + QStringLiteral("%1-%2.pdf").arg(report).arg(letters));
        const QList<QList<Word>> words = pdfWords(pdf);
        QCOMPARE(words.size(), pages.size());
        // Half a point of give for the PDF's rounding of glyph boxes.
        const double give = 10;
        int checked = 0;
        for (int p = 0; p < pages.size(); ++p) {
            const QList<QRectF> boxes = textBoxes(pages[p]);
            for (const Word& word : words[p]) {
                const bool inside = std::any_of(boxes.cbegin(), boxes.cend(), [&](const QRectF& b) {
                    return b.adjusted(-give, -give, give, give).contains(word.box);
                });
                QVERIFY2(inside, qPrintable(QStringLiteral("\"%1\" at %2,%3 %4x%5 twips lies in no box")
                                                .arg(word.text)
                                                .arg(word.box.left())
                                                .arg(word.box.top())
                                                .arg(word.box.width())
                                                .arg(word.box.height())));
                ++checked;
            }
        }
        QVERIFY(checked > 20);
        // The value is printed, whole or cut with an ellipsis, never dropped.
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(fold(valueOfLength(letters).left(4))), qPrintable(text));
    }

    // A round logo stays round in the table's and the sheet's logo boxes (neither is square),
    // centred in its box.
    void logoKeepsItsProportions_data()
    {
        QTest::addColumn<QString>("report");
        QTest::newRow("table") << "table";
        QTest::newRow("sheet") << "sheet";
    }
    void logoKeepsItsProportions()
    {
        QFETCH(QString, report);
        TestProgramFolder folder;
        const QImage logo = RoundLogo::image();
        ResultReports::Letterhead letterhead;
        letterhead.clinic.showLogo = true;
        letterhead.logo = logo;
        Report::Document document =
            report == "table"
                ? ResultReports::tableDocument(QList<QVariantMap>{}, nullptr, QString(), logo)
                : ResultReports::sheetDocument(folder.context(), {}, letterhead);
        const Report::Page page = Report::Paginator::paginate(document).first();
        const QRect box = page.find(report == "table" ? "Section4" : "Section1", "Image4")
                              .first()->item.rect;
        QVERIFY(qAbs(box.width() - box.height()) > 200);
        // At 96 dots to the inch, 15 twips a dot.
        QImage image(page.width / 15, page.height / 15, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        Report::renderPage(painter, page, 1.0 / 15);
        painter.end();
        // Only the logo box and a small margin: the sheet's orange tab beside it has reddish
        // edges.
        const QRect area = QRect(box.topLeft() / 15, box.size() / 15).adjusted(-3, -3, 3, 3);
        QRect drawn = RoundLogo::drawnBounds(image.copy(area));
        drawn.translate(area.topLeft());
        QVERIFY2(RoundLogo::drawnRound(drawn),
                 qPrintable(QStringLiteral("%1x%2").arg(drawn.width()).arg(drawn.height())));
        QVERIFY(qAbs(drawn.height() - qMin(box.width(), box.height()) / 15) <= 2);
        const QPointF centre = QRectF(box).center() / 15;
        QVERIFY(qAbs(drawn.center().x() - centre.x()) <= 2);
        QVERIFY(qAbs(drawn.center().y() - centre.y()) <= 2);
    }
};

QTEST_MAIN(TestReportCells)
#include "test_ReportCells.moc"
