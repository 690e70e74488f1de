#pragma once

#include <QString>

// Sets a Persian-capable application font and maps the old Windows font names
// ("B Nazanin", "B Mitra", "B Titr", "Arabic Transparent", "Tahoma") to installed families.
namespace PersianFonts {
// Before the application object exists: makes the program's own "fonts.conf" in the
// executable's folder the font system's configuration (unless the user chose one).
void useProgramFontSet(const QString& executableFolder);
void install();
} // namespace PersianFonts
