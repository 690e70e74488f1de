#pragma once

class QAbstractButton;
class QString;
class QWidget;
class RecordView;
class Skin;

// What every skinned window does as it loads: it dresses itself in the theme stored in the
// settings row, and lets Esc press the button that leaves it.
namespace SkinnedWindow {
// Dresses the window in the skin of the theme in the row's TH field, or leaves the plain look
// when the field names no theme. Returns the theme number applied, or 0.
int dress(Skin& skin, QWidget* window, const RecordView& themeRow, const QString& programFolder);
// The same with the TH field's text read beforehand.
int dress(Skin& skin, QWidget* window, const QString& themeText, const QString& programFolder);
// Esc pressed anywhere in the window and not taken by a control presses the button, when the
// button is not hidden; Esc goes no further either way.
void escapePresses(QWidget* window, QAbstractButton* button);
} // namespace SkinnedWindow
