#pragma once

#include "Skin.h"

#include <QFrame>
#include <QStringList>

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
    QPlainTextEdit* Text21; // wording of the current question
    QPushButton* Command16; // save
    QPushButton* Command15; // cancel

    // Shows the editor at its place with question 1.
    void open();

private:
    void onText18Change(const QString& text);
    void onCommand16Click();
    void onCommand15Click();

    // Reads the wordings as stored, dropping unsaved edits.
    void readWordings();
    // Shows the wording of the question the number box names, or none.
    void showWording();

    Frm1& m_main;
    QStringList m_wordings; // as stored, item 1 first
    int m_item = 0;         // the question the number box names, 0 for none
};
