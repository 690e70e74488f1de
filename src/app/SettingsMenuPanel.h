#pragma once

#include "Skin.h"

#include <QFrame>

class Frm1;
class QCheckBox;
class QPushButton;
struct ClinicSettings;
struct StoreError;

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
    QCheckBox* Check1; // logo switch, stored on every change
    QCheckBox* Check2; // chart switch: the result sheet carries the score chart
    QPushButton* Command69; // leave the menu
    QPushButton* Command70; // the shared database page (SharedDatabasePanel)

    // Shows the menu at its place over the main window's middle area.
    void showAtPlace();

private:
    void onCommand68Click();
    void onCommand67Click();
    void onCommand66Click();
    void onCommand65Click();
    void onCheck1Toggled(bool on);
    void onCheck2Toggled(bool on);
    void showEvent(QShowEvent* event) override;
    // Sets a switch's box to what is stored, without storing it again.
    void showStored(QCheckBox* box, bool on);
    // Puts a switch's box back to what is stored after a refused store and says why.
    void refused(QCheckBox* box, bool ClinicSettings::*stored, const StoreError& error,
                 const QString& notStored);

    Frm1& m_main;
    bool m_showingStored = false; // the box shows the stored state again, no user change
};
