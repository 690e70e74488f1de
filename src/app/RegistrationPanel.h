#pragma once

#include <QFrame>

class Frm1;

// Panel Frame10 of the main window.
class RegistrationPanel : public QFrame
{
    Q_OBJECT
public:
    explicit RegistrationPanel(Frm1& main);

private:
    Frm1& m_main;
};
