#pragma once

#include "Skin.h"

#include <QDialog>

class AppContext;
class DesktopServices;
class DigitKeyFilter;
class BoundRecordView;
class RecordView;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The test window: presents the 31 items one at a time and stores each chosen step, keyed,
// in the subject's Answer row. Opened modally; the opener filters Adodc2 (Answer) and Adodc3
// (IDE) on the subject's code before showing it.
class FrmTest : public QDialog
{
    Q_OBJECT
public:
    explicit FrmTest(AppContext& context, QWidget* parent = nullptr);

    // Record views, opened at load and dropped with the window.
    BoundRecordView* Adodc1; // Theme: TH
    BoundRecordView* Adodc2; // Answer: the subject's answer row
    BoundRecordView* Adodc3; // IDE: the subject's particulars
    BoundRecordView* Adodc4; // Answer
    BoundRecordView* Adodc5; // IDE
    BoundRecordView* Adodc6; // QU: wording of the current item

    SkinLabel* SkinLabel3; // title of the scale
    SkinLabel* SkinLabel4; // instructions
    SkinLabel* SkinLabel5; // hint
    QPushButton* Command1; // start

    QGroupBox* Frame1; // the subject's particulars
    QLineEdit* Text1;  // Code (read-only)
    QLineEdit* Text3;  // FName
    QLineEdit* Text4;  // LName
    QLineEdit* Text10; // Jens
    QLineEdit* Text5;  // Sen
    QLineEdit* Text11; // Taahol
    QLineEdit* Text7;  // Tahsil
    QLineEdit* Text8;  // Date
    QLineEdit* Text9;  // Time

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
    QLineEdit* Text12;     // answer box: the current item's field of the answer row
    QLabel* Lbl1;          // QUs of the question view

    // Hidden bound boxes.
    QLineEdit* Text13; // IDE.FName (Adodc5)
    QLineEdit* Text14; // Answer.Code (Adodc2)
    QLineEdit* Text15; // Answer.Code (Adodc2)
    QLineEdit* Text16; // Answer.Code (Adodc4)
    QLineEdit* Text17; // QU.ID (Adodc6)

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
    void openViews();
    void formLoad();
    void placeAnswers();

    void onCommand1Click();
    void onText6Change();
    void onOptionClick(int option);
    void onCmdBackClick();
    void onCmdNextClick();
    void onCommand5Click();

    void goToItem(const QString& item);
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
    // Commits a view; a refusal is reported, so that no answer is lost unnoticed.
    bool commitOrReport(RecordView* view);
    // Commits the views before the window closes. When the database refuses, says why and
    // asks: try again (on a new connection) or leave without what was not stored. True when
    // everything was stored.
    bool storeBeforeLeaving(const QList<RecordView*>& views);

    AppContext& m_context;
    DesktopServices& m_services;
    DigitKeyFilter* m_digitKeys;
    QButtonGroup* m_optionGroup;
    QString m_answerField; // the field of the answer row the answer box shows
    bool m_showingAnswer = false;
    bool m_showingChoice = false; // ShowChoice is checking an option, not the user
};
