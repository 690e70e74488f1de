#pragma once

#include "ReportPages.h"

#include <QRect>
#include <QVector>
#include <QWidget>

class DesktopServices;
class QLabel;
class QPushButton;
class QScrollArea;
class QPagedPaintDevice;

namespace Report {

class PageView;

// Where a window that would like `wanted` pixels goes on a screen whose free area (without
// panels) is `available`: shrunk to fit the area, less a margin, and centred in it.
QRect fitIntoArea(const QSize& wanted, const QRect& available);

// The print-preview window: shows a document page by page, prints it and saves it as PDF.
// It is shown non-modally and deletes itself when closed. Pages are laid out again when
// shown; the window keeps only where each page starts, never every page's drawing.
class Preview : public QWidget
{
    Q_OBJECT
public:
    Preview(Document document, DesktopServices* services, QWidget* parent = nullptr);

    const Document& document() const { return m_document; }
    int pageCount() const { return int(m_starts.size()); }
    int currentPage() const { return m_current; } // 0-based
    void showPage(int index);
    // The laid-out page at index (0-based).
    Page page(int index) const;

    bool saveAsPdf(const QString& path, QString* error = nullptr);
    // Draws every page on a printer of the printing module (set up for the document's paper).
    void printTo(QPagedPaintDevice& printer);
    // The path the save dialog proposes: the report's file name in the user's documents.
    QString proposedPdfPath() const;

    QPushButton* printButton = nullptr;
    QPushButton* pdfButton = nullptr;
    QPushButton* previousButton = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* zoomInButton = nullptr;
    QPushButton* zoomOutButton = nullptr;
    QLabel* pageLabel = nullptr;

private:
    void onPrint();
    void onSavePdf();
    void setZoom(double zoom);
    void fitToScreen();

    Document m_document;
    DesktopServices* m_services;
    QVector<Paginator::State> m_starts;
    int m_current = -1;
    double m_zoom = 1.0;
    QScrollArea* m_scroll = nullptr;
    PageView* m_view = nullptr;
};

} // namespace Report
