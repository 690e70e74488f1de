#pragma once

#include <QFrame>
#include <QList>

class Frm1;
class QPushButton;

// Panel Frame6 of the main window: the eleven theme buttons and the way out. A theme button
// stores its number as the theme and hands over to the confirmation window, which brings the
// main window back dressed in the new theme.
class ThemeListPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ThemeListPanel(Frm1& main);

    QPushButton* Command45; // theme 1
    QPushButton* Command44; // theme 2
    QPushButton* Command43; // theme 3
    QPushButton* Command42; // theme 4
    QPushButton* Command50; // theme 5
    QPushButton* Command49; // theme 6
    QPushButton* Command48; // theme 7
    QPushButton* Command47; // theme 8
    QPushButton* Command41; // theme 9
    QPushButton* Command52; // theme 10
    QPushButton* Command53; // theme 11
    QPushButton* Command46; // leave the list, storing nothing

    // The theme buttons top to bottom; button i stores theme i + 1.
    QList<QPushButton*> themeButtons() const { return m_themeButtons; }

    // Shows the list at its place over the main window's middle area.
    void showAtPlace();

private:
    void chooseTheme(int number);

    Frm1& m_main;
    QList<QPushButton*> m_themeButtons;
};
