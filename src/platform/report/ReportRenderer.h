#pragma once

#include "ReportPages.h"

#include <QPageLayout>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace Report {

// Draws one page. unitsPerTwip maps twips to the painter's device units (0: the device's
// own resolution, that is logicalDpiX / 1440). Text is shaped with QTextLayout and drawn as
// glyph runs, so right-to-left text comes out right on every device, the print preview's
// included.
void renderPage(QPainter& painter, const Page& page, double unitsPerTwip = 0);

// Lays out and draws every page onto a paged device, one page at a time (only one page
// is held at once). Returns the number of pages, or -1 when painting could not start.
int renderDocument(const Document& document, QPagedPaintDevice& device);

// Writes the document as a PDF file; the error text when it cannot.
bool writePdf(const Document& document, const QString& path, QString* error = nullptr,
              int* pageCount = nullptr);

// The document's paper: its size, portrait, no margins of its own.
QPageLayout pageLayoutOf(const Document& document);

} // namespace Report
