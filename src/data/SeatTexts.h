#pragma once

#include <QString>

// The fixed texts about this seat's own settings.
namespace SeatTexts {
// The seat's settings file could not be written; %1 is its path.
inline QString notStored() { return QStringLiteral("تنظيمات اين رايانه در %1 ذخيره نشد"); }
} // namespace SeatTexts
