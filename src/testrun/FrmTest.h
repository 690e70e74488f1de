#pragma once

#include "Skin.h"
#include "StoreValues.h"

#include <QDialog>
#include <QSet>

#include <optional>

class AppContext;
class DesktopServices;
class DigitKeyFilter;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The test window: presents the questionnaire's items one at a time and stores each chosen
// step, keyed, among the subject's answers. Opened modally; the opener hands it the subject
// (takeSubject) before showing it.
class FrmTest : public QDialog
{
    Q_OBJECT
public:
    explicit FrmTest(AppContext& context, QWidget* parent = nullptr);

    // The subject to run the test for: its code, its stored answers and, when stored, its
    // particulars (shown in Frame1).
    void takeSubject(const QString& code, const Answers& answers,
                     const std::optional<Subject>& particulars);

    SkinLabel* SkinLabel3; // title of the scale
    SkinLabel* SkinLabel4; // instructions
    SkinLabel* SkinLabel5; // hint
    QPushButton* Command1; // start

    QGroupBox* Frame1; // the subject's particulars, editable but the code
    QLineEdit* Text1;  // code (read-only)
    QLineEdit* Text3;  // first name
    QLineEdit* Text4;  // last name
    QLineEdit* Text10; // sex
    QLineEdit* Text5;  // age
    QLineEdit* Text11; // marital status
    QLineEdit* Text7;  // education
    QLineEdit* Text8;  // date
    QLineEdit* Text9;  // time

    QGroupBox* Frame2; // caption: the current item
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QRadioButton* Option4;
    QRadioButton* Option5;
    QRadioButton* Option6;
    QRadioButton* Option7;

    SkinLabel* SkinLbl5; // wording of the current question
    QLineEdit* Text6;    // counter: the current item
    QPushButton* CmdBack;
    QPushButton* CmdNext;
    QPushButton* Command5; // save and exit
    QLineEdit* Text12;     // hidden answer box: shows the current item's step
    QLabel* Lbl1;          // the current question's wording, in short

    // Hidden boxes, kept by name; they show what the window holds and are never read.
    QLineEdit* Text13; // unused
    QLineEdit* Text14; // the subject's code
    QLineEdit* Text15; // the subject's code
    QLineEdit* Text16; // unused
    QLineEdit* Text17; // the current item

    Skin Skin1;

    // The option buttons, Option1 to Option7.
    QList<QRadioButton*> options() const;

public slots:
    // The close box: keeps every answer chosen so far, then closes (also when the database
    // refuses them and the user chooses to leave).
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWaitingControls();
    void buildSubjectFrame();
    void buildRunningControls();
    void formLoad();
    void placeAnswers();

    void onCommand1Click();
    void onText6Change();
    void onOptionClick(int option);
    void onCmdBackClick();
    void onCmdNextClick();
    void onCommand5Click();

    void goToItem(int item);
    // The digits 1-7 choose a step, Up and Down move the choice, while the answers are shown
    // and the focus is not in a text box. True when the key was used.
    bool answerByKey(const QKeyEvent& event);
    // Chooses an option as a click of the user would, and puts the focus on it.
    void chooseOption(int option);
    // The focus to the answer frame: onto its chosen option, or its first.
    void focusAnswers();
    void showAnswer();
    void ShowChoice();
    void StoreChoice(int option);
    void setCounter(const QString& text);
    // The particulars as the operator left them in Frame1.
    Subject editedParticulars() const;
    // Stores the answers chosen since they were last stored (and, when asked, the edited
    // particulars). Stops at the first refusal: what was not stored stays pending.
    StoreError storePending(bool withParticulars);
    // Stores the pending answers; a refusal is reported, so that no answer is lost unnoticed.
    bool commitOrReport();
    // Stores before the window closes. When the store refuses, says why and asks: try again
    // (on a new connection) or leave without what was not stored. True when everything was
    // stored.
    bool storeBeforeLeaving(bool withParticulars);

    AppContext& m_context;
    DesktopServices& m_services;
    DigitKeyFilter* m_digitKeys;
    QButtonGroup* m_optionGroup;
    QStringList m_wordings;                // the questions, item 1 first
    QString m_code;                        // the subject's code
    std::optional<Subject> m_particulars;  // as stored; none when only answers are stored
    Answers m_answers;                     // as shown: stored, or chosen and pending
    QSet<int> m_pending;                   // items chosen since they were last stored
    int m_item = 0;                        // the item shown; 0 before the first
    bool m_showingChoice = false; // ShowChoice is checking an option, not the user
};
