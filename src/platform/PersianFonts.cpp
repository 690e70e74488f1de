#include "PersianFonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace PersianFonts {

namespace {
QString firstInstalled(const QStringList& candidates)
{
    const QStringList families = QFontDatabase::families();
    for (const QString& candidate : candidates)
        if (families.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    return candidates.last();
}
} // namespace

void install()
{
    const QString plain = firstInstalled({"Noto Sans Arabic", "Nazli", "DejaVu Sans"});
    const QString naskh = firstInstalled({"Nazli", "Noto Naskh Arabic", plain});
    const QString mitra = firstInstalled({"Noto Naskh Arabic", "Nazli", plain});
    const QString titr = firstInstalled({"Titr", "Noto Kufi Arabic", plain});
    QFont::insertSubstitutions("B Nazanin", {naskh, plain});
    QFont::insertSubstitutions("B Mitra", {mitra, plain});
    QFont::insertSubstitutions("B Titr", {titr, plain});
    QFont::insertSubstitutions("Arabic Transparent", {plain});
    QFont::insertSubstitutions("Tahoma", {plain});
    QFont::insertSubstitutions("MS Sans Serif", {plain});
    QFont font(plain, 9);
    QApplication::setFont(font);
}

} // namespace PersianFonts
