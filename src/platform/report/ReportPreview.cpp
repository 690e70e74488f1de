/*
 * Builds the preview window around a Document. The constructor paginates once and stores only the
 * Paginator state at the start of each page. page() replays a single page from its state whenever
 * showPage needs it, and a PageView paints that page at the current zoom inside a scroll area.
 * Printing goes through the printing module and renderDocument; saving goes through the save
 * dialog, the replace question and writePdf.
 */
#include "ReportPreview.h"

#include "DesktopServices.h"
#include "PrintingModule.h"
#include "ReplaceQuestion.h"
#include "ReportRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace Report {

namespace {
// One title is shared by the save dialog, the replace question and the failure box.
const QString saveTitle = QStringLiteral("ذخیره گزارش به صورت PDF");

// Page numbers in the Persian digits the rest of a Persian desktop shows.
QString persianNumber(int number)
{
    return QLocale(QLocale::Persian, QLocale::Iran).toString(number);
}
} // namespace

QRect fitIntoArea(const QSize& wanted, const QRect& available)
{
    // A margin keeps the window's frame and title bar on the screen as well.
    const int margin = 24;
    // The room is never less than 1 pixel, so an area smaller than its margins still gives a valid
    // size.
    const QSize room(qMax(1, available.width() - 2 * margin),
                     qMax(1, available.height() - 2 * margin));
    // For example, wanting 800×1200 on a 1920×1040 area gives a room of 1872×992, so the window
    // becomes 800×992, centred on the area.
    const QSize size = wanted.boundedTo(room);
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(available.center());
    return placed;
}

// Paints one page on white paper at the preview's zoom (96 dots per inch at 100%).
class PageView : public QWidget
{
public:
    explicit PageView(QWidget* parent) : QWidget(parent) {}
    void setPage(const Page& page, double zoom)
    {
        m_page = page;
        m_zoom = zoom;
        const double scale = unitsPerTwip();
        // The extra pixel keeps the page's last row and column. For example, a width of 11906
        // twips at zoom 1 is 793.7 units, which gives 794 pixels.
        setFixedSize(int(page.width * scale) + 1, int(page.height * scale) + 1);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        renderPage(painter, m_page, unitsPerTwip());
    }

private:
    // At zoom 1 this is 1/15, which is one pixel per 15 twips.
    double unitsPerTwip() const { return 96.0 * m_zoom / 1440.0; }
    Page m_page;
    double m_zoom = 1.0;
};

Preview::Preview(Document document, DesktopServices* services, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_document(std::move(document))
    , m_services(services)
{
    setObjectName(QStringLiteral("ReportPreview"));
    // The window deletes itself when closed, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_document.title.isEmpty() ? m_document.layout.name : m_document.title);

    // Remember where every page starts; the pages themselves are laid out when shown.
    Paginator paginator(m_document);
    // The pages laid out here are thrown away; only the state before each one is kept, so
    // m_starts[i] replays page i. With no pages, m_starts stays empty and m_current stays -1.
    Page scratch;
    Paginator::State before = paginator.state();
    while (paginator.nextPage(&scratch)) {
        m_starts.append(before);
        before = paginator.state();
    }

    auto button = [this](const QString& text, const QString& tip, const char* name,
                         const QKeySequence& keys) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setShortcut(keys);
        return b;
    };
    printButton = button(QStringLiteral("چاپ..."), QStringLiteral("چاپ گزارش با چاپگر (Ctrl+P)"),
                         "printButton", QKeySequence::Print);
    pdfButton = button(QStringLiteral("ذخیره PDF..."),
                       QStringLiteral("ذخیره گزارش در یک فایل PDF (Ctrl+S)"), "pdfButton",
                       QKeySequence::Save);
    previousButton = button(QStringLiteral("صفحه قبل"), QStringLiteral("نمایش صفحه قبل گزارش"),
                            "previousButton", QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    nextButton = button(QStringLiteral("صفحه بعد"), QStringLiteral("نمایش صفحه بعد گزارش"),
                        "nextButton", QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    zoomOutButton = button(QStringLiteral("کوچک‌نمایی"), QStringLiteral("کوچک‌تر نشان دادن صفحه"),
                           "zoomOutButton", QKeySequence::ZoomOut);
    zoomInButton = button(QStringLiteral("بزرگ‌نمایی"), QStringLiteral("بزرگ‌تر نشان دادن صفحه"),
                          "zoomInButton", QKeySequence::ZoomIn);
    pageLabel = new QLabel(this);
    pageLabel->setObjectName(QStringLiteral("pageLabel"));

    auto* bar = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(printButton), static_cast<QWidget*>(pdfButton),
                       static_cast<QWidget*>(previousButton), static_cast<QWidget*>(pageLabel),
                       static_cast<QWidget*>(nextButton), static_cast<QWidget*>(zoomOutButton),
                       static_cast<QWidget*>(zoomInButton)})
        bar->addWidget(w);
    bar->addStretch();

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(m_scroll);
    m_scroll->setWidget(m_view);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll);

    connect(printButton, &QPushButton::clicked, this, &Preview::onPrint);
    connect(pdfButton, &QPushButton::clicked, this, &Preview::onSavePdf);
    // Page numbers past either end are clamped by showPage, so no check is needed here.
    connect(previousButton, &QPushButton::clicked, this, [this] { showPage(m_current - 1); });
    connect(nextButton, &QPushButton::clicked, this, [this] { showPage(m_current + 1); });
    // Each step scales the zoom by 1.25, and setZoom keeps the result between 0.25 and 4.
    connect(zoomInButton, &QPushButton::clicked, this, [this] { setZoom(m_zoom * 1.25); });
    connect(zoomOutButton, &QPushButton::clicked, this, [this] { setZoom(m_zoom / 1.25); });

    // The first page must be set before fitToScreen, because fitToScreen reads the view's size
    // from it.
    showPage(0);
    fitToScreen();
}

void Preview::fitToScreen()
{
    QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The window around the page: the button row, the margins and the scroll area's frame
    // and scroll bar.
    const QMargins margins = layout()->contentsMargins();
    const int frame = 2 * m_scroll->frameWidth();
    const QSize chrome(margins.left() + margins.right() + frame
                           + m_scroll->verticalScrollBar()->sizeHint().width(),
                       margins.top() + margins.bottom() + layout()->spacing()
                           + printButton->sizeHint().height() + frame);
    // A page wider than the screen is shown smaller, so that it is seen across its width.
    const QSize page = m_view->size();
    const double room = fitIntoArea(page + chrome, available).width() - chrome.width();
    // For example, with a 794-pixel page, 40 pixels of chrome and an area 700 wide, the room is
    // 612 and the zoom becomes about 0.77. Because setZoom stops at 0.25, a very narrow area can
    // still leave the page wider than the room.
    if (page.width() > room && room > 0)
        setZoom(m_zoom * room / page.width());
    // The window is measured again here, because setZoom has resized the view.
    setGeometry(fitIntoArea(m_view->size() + chrome, available));
}

Page Preview::page(int index) const
{
    Page page;
    if (index < 0 || index >= m_starts.size())
        return page;
    Paginator paginator(m_document);
    // A fresh paginator, restored to the stored start, lays out just this one page.
    paginator.restore(m_starts.at(index));
    paginator.nextPage(&page);
    return page;
}

void Preview::showPage(int index)
{
    // With no pages there is nothing to show, so the label and buttons keep their first state.
    if (m_starts.isEmpty())
        return;
    m_current = qBound(0, index, int(m_starts.size()) - 1);
    m_view->setPage(page(m_current), m_zoom);
    pageLabel->setText(QStringLiteral("صفحه %1 از %2")
                           .arg(persianNumber(m_current + 1), persianNumber(int(m_starts.size()))));
    previousButton->setEnabled(m_current > 0);
    nextButton->setEnabled(m_current + 1 < m_starts.size());
}

void Preview::setZoom(double zoom)
{
    m_zoom = qBound(0.25, zoom, 4.0);
    // Showing the current page again resizes and repaints the view at the new scale.
    showPage(m_current);
}

bool Preview::saveAsPdf(const QString& path, QString* error)
{
    return writePdf(m_document, path, error);
}

void Preview::printTo(QPagedPaintDevice& printer)
{
    renderDocument(m_document, printer);
}

void Preview::onPrint()
{
    // The printer and its dialog come from the printing module, loaded on the first print.
    PrintingModule& module = PrintingModule::beside();
    QString error;
    // The printer is owned here and released when this handler returns; without services, a
    // failure to get one is silent.
    const std::unique_ptr<QPagedPaintDevice> printer =
        module.newPrinter(pageLayoutOf(m_document), &error);
    if (!printer) {
        if (m_services)
            m_services->messageBox(this, QStringLiteral("چاپ گزارش آغاز نشد.\n%1").arg(error),
                                   windowTitle(), DesktopServices::Icon::Warning);
        return;
    }
    if (module.askToPrint(*printer, this))
        printTo(*printer);
}

QString Preview::proposedPdfPath() const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder is used when there is no documents folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    // For example, the file name sales gives <documents>/sales.pdf; with no file name, the
    // layout's name is used.
    const QString name =
        m_document.fileName.isEmpty() ? m_document.layout.name : m_document.fileName;
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

void Preview::onSavePdf()
{
    if (!m_services)
        return;
    QString path = m_services->saveFileName(this, saveTitle, QStringLiteral("فایل‌های PDF (*.pdf)"),
                                            proposedPdfPath());
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // For example, report becomes report.pdf, while report.PDF is kept as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (!mayReplaceFile(*m_services, this, path, saveTitle))
        return;
    QString error;
    // On failure the user is shown the native path and the reason writePdf gave.
    if (!saveAsPdf(path, &error))
        m_services->messageBox(this,
                               QStringLiteral("گزارش در فایل «%1» ذخیره نشد.\n"
                                              "محل دیگری انتخاب کنید یا فضای دیسک را بررسی کنید.\n%2")
                                   .arg(QDir::toNativeSeparators(path), error),
                               saveTitle, DesktopServices::Icon::Warning);
}

} // namespace Report
