#include "ReportPreview.h"

#include "DesktopServices.h"
#include "ReportRenderer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Report {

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
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_document.layout.name);

    // Remember where every page starts; the pages themselves are laid out when shown.
    Paginator paginator(m_document);
    Page scratch;
    Paginator::State before = paginator.state();
    while (paginator.nextPage(&scratch)) {
        m_starts.append(before);
        before = paginator.state();
    }

    auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    printButton = button(tr("Print..."), "printButton");
    pdfButton = button(tr("Save as PDF..."), "pdfButton");
    previousButton = button(tr("Previous page"), "previousButton");
    nextButton = button(tr("Next page"), "nextButton");
    zoomOutButton = button(tr("Zoom out"), "zoomOutButton");
    zoomInButton = button(tr("Zoom in"), "zoomInButton");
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
    connect(previousButton, &QPushButton::clicked, this, [this] { showPage(m_current - 1); });
    connect(nextButton, &QPushButton::clicked, this, [this] { showPage(m_current + 1); });
    connect(zoomInButton, &QPushButton::clicked, this, [this] { setZoom(m_zoom * 1.25); });
    connect(zoomOutButton, &QPushButton::clicked, this, [this] { setZoom(m_zoom / 1.25); });

    resize(900, 800);
    showPage(0);
}

Page Preview::page(int index) const
{
    Page page;
    if (index < 0 || index >= m_starts.size())
        return page;
    Paginator paginator(m_document);
    paginator.restore(m_starts.at(index));
    paginator.nextPage(&page);
    return page;
}

void Preview::showPage(int index)
{
    if (m_starts.isEmpty())
        return;
    m_current = qBound(0, index, int(m_starts.size()) - 1);
    m_view->setPage(page(m_current), m_zoom);
    pageLabel->setText(tr("Page %1 of %2").arg(m_current + 1).arg(m_starts.size()));
    previousButton->setEnabled(m_current > 0);
    nextButton->setEnabled(m_current + 1 < m_starts.size());
}

void Preview::setZoom(double zoom)
{
    m_zoom = qBound(0.25, zoom, 4.0);
    showPage(m_current);
}

bool Preview::saveAsPdf(const QString& path, QString* error)
{
    return writePdf(m_document, path, error);
}

void Preview::printTo(QPrinter& printer)
{
    setUpPrinter(m_document, printer);
    renderDocument(m_document, printer);
}

void Preview::onPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(m_document, printer);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        renderDocument(m_document, printer);
}

void Preview::onSavePdf()
{
    if (!m_services)
        return;
    QString path = m_services->saveFileName(this, tr("Save as PDF"), tr("PDF files (*.pdf)"),
                                            m_document.layout.name + QStringLiteral(".pdf"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    if (!saveAsPdf(path, &error))
        m_services->messageBox(this, error, tr("Save as PDF"), DesktopServices::Icon::Warning);
}

} // namespace Report
