#pragma once

#include "ReportLayout.h"

#include <QImage>
#include <QString>

// The two printed layouts of the results: the table of subjects and the one-subject sheet.
namespace ScoringLayouts {

// The fields of a table row: the particulars printed and the six scores.
namespace TableField {
inline const QString code = QStringLiteral("code");
inline const QString group = QStringLiteral("group");
inline const QString age = QStringLiteral("age");
inline const QString sex = QStringLiteral("sex");
inline const QString maritalStatus = QStringLiteral("maritalStatus");
inline const QString education = QStringLiteral("education");
// The score of the subscale at this place of Questionnaire::subscales().
QString score(int subscale);
} // namespace TableField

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
