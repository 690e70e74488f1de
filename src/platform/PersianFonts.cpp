#include "PersianFonts.h"

#include <QApplication>
#include <QFont>
#include <QDir>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>

namespace PersianFonts {

void useProgramFontSet(const QString& executableFolder)
{
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
        return;
    const QString config = QDir(executableFolder).filePath(QStringLiteral("fonts.conf"));
    if (!QFileInfo::exists(config))
        return;
    const QByteArray file = QFile::encodeName(config);
    qputenv("FONTCONFIG_FILE", file);
    // Made the current configuration here, the font system starts from this file alone; left
    // to itself, it would first read every configuration template it ships (some forty files
    // that only describe the rules to listing tools) at the first text of every start.
    // The configuration stays for the program's whole life.
    FcConfig* own = FcConfigCreate();
    if (!own)
        return;
    if (!FcConfigParseAndLoad(own, reinterpret_cast<const FcChar8*>(file.constData()), FcTrue)
        || !FcConfigBuildFonts(own) || !FcConfigSetCurrent(own))
        FcConfigDestroy(own);
}

void install()
{
    // Each old name maps to a list of families in order of preference; the font system takes
    // the first one installed when the text is drawn. Asking which families are installed
    // here would make the font system list every font while the program starts.
    // A family serves the scripts it has: Persian text takes the first Arabic-script family,
    // Latin text (a version, an address) the first with Latin letters.
    const QStringList plain = {"Noto Sans Arabic", "Noto Sans", "Nazli", "DejaVu Sans"};
    QFont::insertSubstitutions("B Nazanin", QStringList{"Nazli", "Noto Naskh Arabic"} + plain);
    QFont::insertSubstitutions("B Mitra", QStringList{"Noto Naskh Arabic", "Nazli"} + plain);
    QFont::insertSubstitutions("B Titr", QStringList{"Titr", "Noto Kufi Arabic"} + plain);
    QFont::insertSubstitutions("Arabic Transparent", plain);
    QFont::insertSubstitutions("Tahoma", plain);
    QFont::insertSubstitutions("MS Sans Serif", plain);
    QFont font;
    font.setFamilies(plain);
    font.setPointSize(9);
    // Unhinted outlines: the light hinting desktops ask for runs FreeType's auto-hinter, which
    // analyses every face and each glyph anew at every start (about half a millisecond before
    // the first frame); antialiased Persian text reads as well without it.
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
}

} // namespace PersianFonts
