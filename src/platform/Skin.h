#pragma once

#include <QLabel>
#include <QString>

class QWidget;

// The skinning component of a window: loads one skin file and dresses a window with it.
// A skin file is a first line "KorvelindSkin 1", header lines "Key: value" up to an empty
// line, then a Qt style sheet in which "@window" stands for the skinned window. With no skin held, apply() leaves the plain look.
class Skin
{
public:
    // Reads and holds a skin file; false (and nothing held) when it is missing or unreadable.
    bool loadSkinFile(const QString& path);
    void clear();
    bool isLoaded() const { return !m_styleSheet.isEmpty(); }
    QString name() const { return m_name; }
    QString styleSheet() const { return m_styleSheet; }
    // Dresses the window and all its controls with the held skin, or the plain look.
    void applyTo(QWidget* window) const;

    static constexpr const char* windowProperty = "korvelindSkin";

private:
    QString m_name;
    QString m_styleSheet;
};

// A caption label that follows the skin (style sheets select it as QLabel[skinLabel="true"]).
class SkinLabel : public QLabel
{
    Q_OBJECT
public:
    explicit SkinLabel(const QString& text = QString(), QWidget* parent = nullptr);
};
