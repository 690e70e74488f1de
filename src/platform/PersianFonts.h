#pragma once

#include <QString>

#include <thread>

// Sets a Persian-capable application font and maps the old Windows font names
// ("B Nazanin", "B Mitra", "B Titr", "Arabic Transparent", "Tahoma") to installed families.
namespace PersianFonts {
// Before the application object exists: makes the program's own "fonts.conf" in the
// executable's folder the font system's configuration (unless the user chose one). The set is
// built on a thread of its own while the application connects to the display; wait() (or the
// end of the object) before the first text is measured or drawn.
class ProgramFontSet
{
public:
    explicit ProgramFontSet(const QString& executableFolder);
    ~ProgramFontSet();
    ProgramFontSet(const ProgramFontSet&) = delete;
    ProgramFontSet& operator=(const ProgramFontSet&) = delete;
    void wait();

private:
    std::thread m_building;
};

void install();
} // namespace PersianFonts
