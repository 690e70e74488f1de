#pragma once

#include <QString>

#include <memory>

class QPageLayout;
class QPagedPaintDevice;
class QWidget;

namespace Report {

// The printing module, loaded from a folder (the executables' one) the first time it is
// asked for and kept loaded from then on. Printers come from it; everything painted on them
// is drawn by the renderer here.
class PrintingModule
{
public:
    // The module in the executables' folder, loaded on first use.
    static PrintingModule& beside();
    explicit PrintingModule(const QString& folder);

    // A printer for full pages of the layout; null (and why, in error) when the module
    // cannot be loaded.
    std::unique_ptr<QPagedPaintDevice> newPrinter(const QPageLayout& layout, QString* error);
    // The print dialog for a printer of newPrinter; true when the user chose to print.
    bool askToPrint(QPagedPaintDevice& printer, QWidget* parent);

private:
    bool load(QString* error);

    QString m_folder;
    QPagedPaintDevice* (*m_newPrinter)(const QPageLayout&) = nullptr;
    bool (*m_askToPrint)(QPagedPaintDevice*, QWidget*) = nullptr;
};

} // namespace Report
