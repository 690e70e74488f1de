#pragma once

#include <QFrame>

class Frm1;

// Panel Frame1 of the main window.
class QuestionEditorPanel : public QFrame
{
    Q_OBJECT
public:
    explicit QuestionEditorPanel(Frm1& main);

private:
    Frm1& m_main;
};
