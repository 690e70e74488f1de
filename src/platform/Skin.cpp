/*
 * Reads a skin file into a name and a style sheet, then dresses a window by swapping the sheet's
 * placeholder for a selector on the window's object name.
 */
#include "Skin.h"

#include <QFile>
#include <QStyle>
#include <QTextStream>
#include <QWidget>

bool Skin::loadSkinFile(const QString& path)
{
    // The skin is cleared first, so every failing return below leaves nothing held.
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    if (in.readLine().trimmed() != QLatin1String("KorvelindSkin 1"))
        return false;
    QString name;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty())
            break;
        if (line.startsWith(QLatin1String("Name:")))
            name = line.mid(5).trimmed();
    }
    const QString sheet = in.readAll();
    // A file with nothing after its header, or with no empty line at all, is refused.
    if (sheet.trimmed().isEmpty())
        return false;
    m_name = name;
    m_styleSheet = sheet;
    return true;
}

void Skin::clear()
{
    m_name.clear();
    m_styleSheet.clear();
}

void Skin::applyTo(QWidget* window) const
{
    window->setProperty(windowProperty, m_name);
    // "@window" in a skin selects the skinned window itself.
    QString sheet = m_styleSheet;
    // For example, on a window named ReportPreview, "@window" becomes "#ReportPreview". An empty
    // held sheet sets an empty sheet, which gives the plain look.
    sheet.replace(QStringLiteral("@window"), QLatin1Char('#') + window->objectName());
    window->setStyleSheet(sheet);
}

SkinLabel::SkinLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setProperty("skinLabel", true);
}
