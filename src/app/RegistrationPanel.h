#pragma once

#include <QFrame>

class Frm1;
class QComboBox;
class QLineEdit;
class QPushButton;
class SkinLabel;

// Panel Frame10 of the main window: registers a new subject. Proposes the code, stamps the
// Persian date and the time, checks the particulars in a fixed order and stores the subject's
// IDE row and Answer row together.
class RegistrationPanel : public QFrame
{
    Q_OBJECT
public:
    explicit RegistrationPanel(Frm1& main);

    QLineEdit* Text11; // Code
    QLineEdit* Text6;  // FName
    QLineEdit* Text4;  // LName
    QLineEdit* Text5;  // Sen: two digits
    QComboBox* Combo1; // marital status
    QLineEdit* Text7;  // Tahsil
    QLineEdit* Text8;  // Date
    QLineEdit* Text9;  // Time (read-only)
    QComboBox* Combo2; // sex
    QComboBox* Combo3; // group
    QLineEdit* Text15; // Taahol, from Combo1
    QLineEdit* Text16; // Jens, from Combo2
    QLineEdit* Text17; // Group, from Combo3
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
    bool store();
    void keepEntriesAsNewRow(const QList<QPair<QString, QString>>& entries);

    Frm1& m_main;
};
