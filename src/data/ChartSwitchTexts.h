#pragma once

#include <QString>

// What the user reads about the chart switch of the result sheet.
namespace ChartSwitchTexts {

inline QString notStored() { return QStringLiteral("وضعيت چاپ نمودار ذخيره نشد."); }

} // namespace ChartSwitchTexts
