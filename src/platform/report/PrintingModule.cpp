/*
 * Loads the printing library at run time and resolves two entry points, one that makes printers
 * and one that shows the print dialog. newPrinter loads on demand, but askToPrint only uses what
 * is already resolved, so askToPrint must follow a successful newPrinter.
 */
#include "PrintingModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QPagedPaintDevice>

namespace Report {

PrintingModule& PrintingModule::beside()
{
    // The module is built on the first call, which needs the application object for its folder.
    static PrintingModule module(QCoreApplication::applicationDirPath());
    return module;
}

PrintingModule::PrintingModule(const QString& folder) : m_folder(folder) {}

bool PrintingModule::load(QString* error)
{
    if (m_newPrinter && m_askToPrint)
        return true;
    // Never unloaded: printers made by it may outlive any one caller.
    QLibrary library(QDir(m_folder).filePath(QStringLiteral("KorvelindPrinting")));
    if (library.load()) {
        m_newPrinter = reinterpret_cast<QPagedPaintDevice* (*)(const QPageLayout&)>(
            library.resolve("korvelindNewPrinter"));
        m_askToPrint = reinterpret_cast<bool (*)(QPagedPaintDevice*, QWidget*)>(
            library.resolve("korvelindAskToPrint"));
        if (m_newPrinter && m_askToPrint)
            return true;
    }
    if (error)
        *error = library.errorString();
    // A half-resolved library is not kept: both pointers are reset, so the next call tries again.
    m_newPrinter = nullptr;
    m_askToPrint = nullptr;
    return false;
}

std::unique_ptr<QPagedPaintDevice> PrintingModule::newPrinter(const QPageLayout& layout,
                                                              QString* error)
{
    if (!load(error))
        return nullptr;
    // From here on, the printer the module made is owned by the caller.
    return std::unique_ptr<QPagedPaintDevice>(m_newPrinter(layout));
}

bool PrintingModule::askToPrint(QPagedPaintDevice& printer, QWidget* parent)
{
    return m_askToPrint && m_askToPrint(&printer, parent);
}

} // namespace Report
