#include "PersianFonts.h"

#include <QApplication>
#include <QFont>
#include <QDir>
#include <QFileInfo>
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

void useProgramFontSet(const char* argv0)
{
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE") || !argv0)
        return;
    // QCoreApplication is not there yet: the executable's folder comes from argv[0].
    const QString folder = QFileInfo(QFile::decodeName(argv0)).absolutePath();
    const QString config = QDir(folder).filePath(QStringLiteral("fonts.conf"));
    if (QFileInfo::exists(config))
        qputenv("FONTCONFIG_FILE", QFile::encodeName(config));
}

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
