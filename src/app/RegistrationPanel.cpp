#include "RegistrationPanel.h"

#include "Frm1.h"

RegistrationPanel::RegistrationPanel(Frm1& main)
    : QFrame(&main)
    , m_main(main)
{
    setObjectName(QStringLiteral("Frame10"));
}
