#pragma once

#include <QString>

class Skin;
class QWidget;

// The eleven themes: numbers 1..11 and their skin files in the program folder.
namespace Theme {
// The skin file of a theme number, or empty text outside 1..11.
QString skinFileName(int number);
// A skin file's path: in the program folder where it is there (the build, a portable copy),
// else beside the running program (an installed copy reads its skins where they ship).
QString skinPath(const QString& programFolder, const QString& fileName);
// Loads the skin of the theme (if it is one of 1..11) and applies it to the window; with no
// skin, the window keeps its plain look. Returns the theme number applied, or 0.
int applyOnLoad(Skin& skin, QWidget* window, int theme, const QString& programFolder);
} // namespace Theme
