#pragma once

#include "ReportLayout.h"

#include <QImage>

// The two printed layouts of the results: the table of subjects and the one-subject sheet.
namespace ScoringLayouts {

// The table, one row per subject (body 9513 twips wide). Its Text1 column prints the row
// number through tableFormatHook().
Report::Layout DataRPrint();
// Replaces the row column's value by the report's row counter (1, 2, 3, ...).
Report::FormatHook tableFormatHook();

// The sheet of one subject (body 6372 twips wide); the detail band holds the whole sheet
// and ends its page. vendorAddress and shopAddress go into the bottom tab.
Report::Layout DataR1(const QString& vendorAddress, const QString& shopAddress);

// The sheet's background: cream paper with a fine diagonal hatch, a rounded black border and
// an orange tab centred at the top and at the bottom edge.
QImage sheetBackground();

} // namespace ScoringLayouts
