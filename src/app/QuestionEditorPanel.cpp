#include "QuestionEditorPanel.h"

#include "Frm1.h"

QuestionEditorPanel::QuestionEditorPanel(Frm1& main)
    : QFrame(&main)
    , m_main(main)
{
    setObjectName(QStringLiteral("Frame1"));
}
