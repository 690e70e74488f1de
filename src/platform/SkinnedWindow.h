#pragma once

class QAbstractButton;
class QString;
class QWidget;
class Skin;

// What every skinned window does as it loads: it dresses itself in the stored theme, and lets
// Esc press the button that leaves it.
namespace SkinnedWindow {
// Dresses the window in the skin of the theme (1..11), or leaves the plain look for any other
// number (0: none stored). Returns the theme number applied, or 0.
int dress(Skin& skin, QWidget* window, int theme, const QString& programFolder);
// Esc pressed anywhere in the window and not taken by a control presses the button, when the
// button is not hidden; Esc goes no further either way.
void escapePresses(QWidget* window, QAbstractButton* button);
} // namespace SkinnedWindow
