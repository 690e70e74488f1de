#include "SettingsMenuPanel.h"

#include "Frm1.h"

SettingsMenuPanel::SettingsMenuPanel(Frm1& main)
    : QFrame(&main)
    , m_main(main)
{
    setObjectName(QStringLiteral("Frame8"));
}
