#include "ResultReports.h"

namespace ResultReports {
void showTable(AppContext&, QWidget*, const QString&, const QString&) {}
} // namespace ResultReports
