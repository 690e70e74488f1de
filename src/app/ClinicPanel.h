#pragma once

#include <QFrame>

class Frm1;
class QLineEdit;

// Panel Frame9 of the main window: the clinic's name and address.
class ClinicPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ClinicPanel(Frm1& main);

    QLineEdit* Text2;  // clinic name (Theme.Name); the title line follows it
    QLineEdit* Text14; // clinic address (Theme.Adress)

private:
    Frm1& m_main;
};
