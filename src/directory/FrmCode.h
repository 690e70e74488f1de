#pragma once

#include "Skin.h"
#include "StoreValues.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class AppContext;
class DesktopServices;
class SubjectList;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The subject directory: the grid of every registered subject, narrowed by first name, last
// name or group; deleting one subject by code; the result table of one group. It replaces the
// main window while it is open and brings a new main window back when it closes.
class FrmCode : public QWidget
{
    Q_OBJECT
public:
    explicit FrmCode(AppContext& context, QWidget* parent = nullptr);
    ~FrmCode() override;

    // The subject list: the grid's rows, the name lists and the active filter; read when the
    // window loads and dropped with the window.
    SubjectList* Adodc2;

    QLabel* DataGrid1Caption;
    QTableView* DataGrid1;
    SkinLabel* SkinLabel21_1; // " :نام "
    QComboBox* DataCombo6;    // first-name filter
    SkinLabel* SkinLabel21_0; // " :نام خانوادگي"
    QComboBox* DataCombo1;    // last-name filter
    SkinLabel* SkinLabel21_2; // " :گروه"
    QComboBox* Combo3;        // group filter
    QGroupBox* Frame1;        // delete panel
    SkinLabel* SkinLabel1;
    QLineEdit* Text5; // code to delete
    QPushButton* Command2; // delete
    QPushButton* Command1; // group report
    QPushButton* Command6; // close
    QPushButton* Command7; // export the listed subjects to a CSV file

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildFilters();
    void buildGrid();
    void buildButtons();
    void formLoad();
    DesktopServices& services() const;

    // Narrows the grid to the rows whose field equals the source box's text and empties the
    // other two boxes, as one action (emptying them applies no filter of its own).
    void applyFilter(QComboBox* source, SubjectField field);
    // Reads the subject list anew through `read`, leaving the three boxes with the given
    // texts (first name, last name, group); their own signals apply no filter meanwhile.
    void readList(const std::function<void()>& read, const QStringList& boxTexts);
    // Reads the list again under the filter in force; the boxes keep their texts.
    void refreshList();
    QStringList boxTexts() const;
    void onCommand2Click();
    void onCommand1Click();
    void onCommand7Click();
    // Deletes the subject with its answers; empty text on success, else why not. A missing
    // answer row does not keep the subject: it is deleted, and the text says the answers were
    // missing.
    QString deleteSubject(const QString& code);

    AppContext& m_context;
    Skin Skin1;
    bool m_filtering = false;
};
