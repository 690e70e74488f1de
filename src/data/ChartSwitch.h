#pragma once

#include <QString>

// Whether the result sheet carries the score chart: the column "chart1" of table Theme in the
// settings database, beside the logo switch. Files made before the switch existed have no
// such column; they read as on (the chart printed), and the column is added, set to on for
// the existing row, the first time the switch is stored.
namespace ChartSwitch {

constexpr const char* column = "chart1";

// True unless the settings row stores 0 in the column.
bool isOn(const QString& settingsDatabase);

// Stores the switch; empty on success, else the full Persian failure report.
QString store(const QString& settingsDatabase, bool on);

} // namespace ChartSwitch
