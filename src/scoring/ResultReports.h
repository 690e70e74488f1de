#pragma once

#include <QString>

class AppContext;
class QWidget;

// The printed results: the table of subjects and the one-subject sheet.
namespace ResultReports {
// The result table of the IDE rows whose field equals the value (an empty field: every
// subject), shown for printing over the owner window.
void showTable(AppContext& context, QWidget* owner, const QString& filterField,
               const QString& filterValue);
} // namespace ResultReports
