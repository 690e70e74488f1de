#pragma once

#include <QFrame>

class Frm1;

// Panel Frame6 of the main window.
class ThemeListPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ThemeListPanel(Frm1& main);

private:
    Frm1& m_main;
};
