#pragma once

#include "StoreValues.h"

#include <QFrame>

class Frm1;
class QComboBox;
class QLineEdit;
class QPushButton;
class SkinLabel;

// Panel Frame10 of the main window: registers a new subject. Proposes the code, stamps the
// Persian date and the time, checks the particulars in a fixed order and stores the subject
// (its particulars and an empty answer row) in the store.
class RegistrationPanel : public QFrame
{
    Q_OBJECT
public:
    explicit RegistrationPanel(Frm1& main);

    QLineEdit* Text11; // code
    QLineEdit* Text6;  // first name
    QLineEdit* Text4;  // last name
    QLineEdit* Text5;  // age: two digits
    QComboBox* Combo1; // marital status
    QLineEdit* Text7;  // education
    QLineEdit* Text8;  // date
    QLineEdit* Text9;  // time (read-only)
    QComboBox* Combo2; // sex
    QComboBox* Combo3; // group
    // Hidden: they show the chosen entries of Combo1, Combo2, Combo3; nothing is read back.
    QLineEdit* Text15;
    QLineEdit* Text16;
    QLineEdit* Text17;
    QPushButton* Command8;  // save
    QPushButton* Command10; // cancel

    // Starts a registration (the main window's Command1).
    void start();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QLineEdit* addBox(const char* name, const QString& caption, int left, int top);
    QComboBox* addList(const char* name, const QString& caption, const QStringList& entries,
                       const QString& toolTip, int left, int top);
    void onCommand8Click();
    void onCommand10Click();
    bool checkParticulars();
    // The subject as the visible boxes and lists give it.
    Subject enteredSubject() const;
    bool store();

    Frm1& m_main;
    QString m_proposedCode; // the code this registration proposed, empty when none
};
