#pragma once

#include <QFrame>

class Frm1;

// Panel Frame8 of the main window.
class SettingsMenuPanel : public QFrame
{
    Q_OBJECT
public:
    explicit SettingsMenuPanel(Frm1& main);

private:
    Frm1& m_main;
};
