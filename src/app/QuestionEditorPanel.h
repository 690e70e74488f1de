#pragma once

#include "Skin.h"

#include <QFrame>

class Frm1;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Panel Frame1 of the main window: the wording of one question, chosen by its number.
// The main window's panel reset leaves it open; only its cancel button hides it.
class QuestionEditorPanel : public QFrame
{
    Q_OBJECT
public:
    explicit QuestionEditorPanel(Frm1& main);

    SkinLabel* SkinLabel7;
    QLineEdit* Text18;      // question number; every change selects that question
    QPlainTextEdit* Text21; // wording of the current question (QU.QUs)
    QPushButton* Command16; // save
    QPushButton* Command15; // cancel

    // Shows the editor at its place with question 1.
    void open();

private:
    void onText18Change(const QString& text);
    void onCommand16Click();
    void onCommand15Click();

    void bindWording();

    Frm1& m_main;
    bool m_wordingBound = false;
};
