#pragma once

// The printing module: the only code that needs Qt's printing library, built as a shared
// module next to the executables and loaded the first time the user prints, so that no start
// of a program pays for loading that library. The report renderer paints on the printer it
// returns like on any paged device.

#include <QtGlobal>

class QPageLayout;
class QPagedPaintDevice;
class QWidget;

extern "C" {
// A printer at its high resolution for full pages of the layout (no margins of its own);
// the caller deletes it.
Q_DECL_EXPORT QPagedPaintDevice* korvelindNewPrinter(const QPageLayout& layout);
// The print dialog over parent for a printer from korvelindNewPrinter; true when the user
// chose to print.
Q_DECL_EXPORT bool korvelindAskToPrint(QPagedPaintDevice* printer, QWidget* parent);
}
