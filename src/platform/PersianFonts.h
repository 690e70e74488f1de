#pragma once

// Sets a Persian-capable application font and maps the old Windows font names
// ("B Nazanin", "B Mitra", "B Titr", "Arabic Transparent", "Tahoma") to installed families.
namespace PersianFonts {
void install();
} // namespace PersianFonts
