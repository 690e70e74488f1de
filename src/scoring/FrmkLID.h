#pragma once

#include "Skin.h"
#include "StoreValues.h"

#include <QList>
#include <QString>
#include <QWidget>

class AppContext;
class DesktopServices;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The scoring window: scores a subject, shows the subject's data and six scores, prints the
// results, shows a short help text and opens the manual and the training video. It replaces
// the main window while open and brings a new one back when it closes.
class FrmkLID : public QWidget
{
    Q_OBJECT
public:
    explicit FrmkLID(AppContext& context, QWidget* parent = nullptr);

    Skin Skin1;

    // Hidden controls: they show what the window holds and are never read back.
    QLineEdit* Text13; // clinic name
    QLineEdit* Text16; // clinic address
    QLineEdit* Text19; // code of the answers shown in Txt3
    QLineEdit* Text20; // code of the scores shown
    QLineEdit* Text5;  // code of the last subject scored here
    QCheckBox* Check1; // logo switch
    QLabel* Image2;    // the logo, outside the visible area

    // Subject frame.
    QFrame* Frame5;
    QLineEdit* Text15; // code
    QLineEdit* Text3_3; // first name, objectName "Text3(3)"
    QLineEdit* Text12; // last name
    QLineEdit* Text10; // sex
    QLineEdit* Text6;  // age
    QLineEdit* Text11; // marital status
    QLineEdit* Text7;  // education
    QLineEdit* Text8;  // date
    QLineEdit* Text9;  // time

    // Buttons.
    QFrame* Frame1;
    QPushButton* Command1;
    QPushButton* Command6;
    QPushButton* Command3;
    QPushButton* Command2;
    QPushButton* Command5;
    QPushButton* Command8;
    QPushButton* Command4;

    // Results: the score boxes in the subscales' order, and the answer holders Txt3(0) ..
    // Txt3(itemCount) below the frame's visible area.
    QFrame* Frame3;
    QLineEdit* Text2;
    QLineEdit* Text17;
    QLineEdit* Text23;
    QLineEdit* Text26;
    QLineEdit* Text29;
    QLineEdit* Text4;
    QList<QLineEdit*> Txt3;

    // Help panel.
    QFrame* Frame2;
    QPlainTextEdit* Text21;
    QPushButton* Command7;

    // The score boxes in the order of the subscales.
    QList<QLineEdit*> scoreBoxes() const;
    // The address of the training video.
    static QString trainingVideoUrl();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onLoad();
    void onCommand1Click();
    void onCommand2Click();
    void onCommand3Click();
    void onCommand4Click();
    void onCommand5Click();
    void onCommand6Click();
    void onCommand7Click();
    void onCommand8Click();

    void buildSubjectFrame();
    void buildButtons();
    void buildResults();
    void buildHelp();
    // Shows a subject in the subject frame (empty boxes for none).
    void showSubject(const Subject& subject);
    // The subject as the frame shows it now: what the operator may have typed over it.
    Subject shownSubject() const;
    DesktopServices& services() const;

    AppContext& m_context;
    Subject m_subject;     // the subject of the subject frame
    QString m_scoredCode;  // the last subject scored here (empty until one is)
    Scores m_scores;       // its six scores, as stored
};
