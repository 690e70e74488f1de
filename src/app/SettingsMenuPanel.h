#pragma once

#include "Skin.h"

#include <QFrame>

class Frm1;
class QCheckBox;
class QPushButton;

// Panel Frame8 of the main window, the settings menu: theme list, clinic name, question
// editor, the logo tool, the logo switch and the way out.
class SettingsMenuPanel : public QFrame
{
    Q_OBJECT
public:
    explicit SettingsMenuPanel(Frm1& main);

    QPushButton* Command68; // theme list
    QPushButton* Command67; // clinic name and address
    QPushButton* Command66; // question editor
    QPushButton* Command65; // logo tool
    SkinLabel* SkinLabel21_8;
    QCheckBox* Check1; // logo switch, stored in the settings database on every change
    QCheckBox* Check2; // chart switch: the result sheet carries the score chart (ChartSwitch)
    QPushButton* Command69; // leave the menu
    QPushButton* Command70; // the shared database page (SharedDatabasePanel)

    // Shows the menu at its place over the main window's middle area.
    void showAtPlace();

private:
    void onCommand68Click();
    void onCommand67Click();
    void onCommand66Click();
    void onCommand65Click();
    void onCheck1Click();
    void onCheck2Toggled(bool on);
    void showEvent(QShowEvent* event) override;

    Frm1& m_main;
    bool m_showingStored = false; // the box shows the stored state again, no user change
};
