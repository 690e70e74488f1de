#pragma once

#include "Skin.h"

#include <QHash>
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
class BoundRecordView;

// The scoring window: scores a subject, shows the subject's data and six scores, prints the
// results, shows a short help text and opens the manual and the training video. It replaces
// the main window while open and brings a new one back when it closes.
class FrmkLID : public QWidget
{
    Q_OBJECT
public:
    explicit FrmkLID(AppContext& context, QWidget* parent = nullptr);

    // Record views, named after the window's data controls.
    BoundRecordView* Adodc1;  // Theme: TH, Name, Adress; rows of the sheet
    BoundRecordView* Adodc2;  // Answer: the answers being scored
    BoundRecordView* Adodc3;  // IDE: the subject frame
    BoundRecordView* Adodc4;  // Answer
    BoundRecordView* Adodc5;  // IDE: the score boxes
    BoundRecordView* Adodc13; // settings database Theme: the logo flag
    BoundRecordView* Adodc21; // logo database Test: the logo

    Skin Skin1;

    // Hidden boxes.
    QLineEdit* Text13; // clinic name
    QLineEdit* Text16; // clinic address
    QLineEdit* Text19; // Answer.Code
    QLineEdit* Text20; // IDE.Code of the score view
    QLineEdit* Text5;  // code of the last subject scored here
    QCheckBox* Check1; // logo flag
    QLabel* Image2;    // the logo, outside the visible area

    // Subject frame.
    QFrame* Frame5;
    QLineEdit* Text15; // Code
    QLineEdit* Text3_3; // FName, objectName "Text3(3)"
    QLineEdit* Text12; // LName
    QLineEdit* Text10; // Jens
    QLineEdit* Text6;  // Sen
    QLineEdit* Text11; // Taahol
    QLineEdit* Text7;  // Tahsil
    QLineEdit* Text8;  // Date
    QLineEdit* Text9;  // Time

    // Buttons.
    QFrame* Frame1;
    QPushButton* Command1;
    QPushButton* Command6;
    QPushButton* Command3;
    QPushButton* Command2;
    QPushButton* Command5;
    QPushButton* Command8;
    QPushButton* Command4;

    // Results.
    QFrame* Frame3;
    QLineEdit* Text2;  // eshgh
    QLineEdit* Text17; // tajrobeh
    QLineEdit* Text23; // eedealnegari
    QLineEdit* Text26; // motazad
    QLineEdit* Text29; // asanbini
    QLineEdit* Text4;  // khoshbavari
    QList<QLineEdit*> Txt3; // Txt3(0) .. Txt3(31)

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
    QImage logoPicture() const;
    DesktopServices& services() const;

    AppContext& m_context;
};
