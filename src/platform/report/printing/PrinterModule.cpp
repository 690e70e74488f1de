/*
 * Creates a high-resolution, full-page printer for a page layout and shows the print dialog over
 * it. The dialog step accepts only devices that really are QPrinter objects.
 */
#include "PrinterModule.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

QPagedPaintDevice* korvelindNewPrinter(const QPageLayout& layout)
{
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setFullPage(true);
    printer->setPageLayout(layout);
    return printer;
}

bool korvelindAskToPrint(QPagedPaintDevice* printer, QWidget* parent)
{
    auto* chosen = dynamic_cast<QPrinter*>(printer);
    if (!chosen)
        return false;
    QPrintDialog dialog(chosen, parent);
    return dialog.exec() == QDialog::Accepted;
}
