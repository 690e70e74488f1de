#pragma once

// Sets a Persian-capable application font and maps the old Windows font names
// ("B Nazanin", "B Mitra", "B Titr", "Arabic Transparent", "Tahoma") to installed families.
namespace PersianFonts {
// Before the application object exists: makes the font system read the program's own
// "fonts.conf" from the executables' folder (unless the user chose a configuration).
void useProgramFontSet(const char* argv0);
void install();
} // namespace PersianFonts
