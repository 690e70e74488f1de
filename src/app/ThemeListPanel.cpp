#include "ThemeListPanel.h"

#include "Frm1.h"

ThemeListPanel::ThemeListPanel(Frm1& main)
    : QFrame(&main)
    , m_main(main)
{
    setObjectName(QStringLiteral("Frame6"));
}
