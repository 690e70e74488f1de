#pragma once

#include "Skin.h"

#include <QFrame>

class Frm1;
class QLineEdit;
class QPushButton;

// Panel Frame9 of the main window: the clinic's name and address for the result sheets.
class ClinicPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ClinicPanel(Frm1& main);

    SkinLabel* SkinLabel4;
    QLineEdit* Text2;  // clinic name; the title line follows it
    SkinLabel* SkinLabel5;
    QLineEdit* Text14; // clinic address
    QPushButton* Command64; // save
    QPushButton* Command7;  // cancel

    // Shows the panel at its place over the main window's middle area.
    void showAtPlace();

private:
    void onCommand64Click();

    Frm1& m_main;
};
