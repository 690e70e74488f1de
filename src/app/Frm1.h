#pragma once

#include "DatabaseFiles.h"
#include "OnFirstUse.h"
#include "Skin.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AppContext;
class DesktopServices;
class QFrame;
class QLabel;
class QPushButton;
class RegistrationPanel;
class SettingsMenuPanel;
class ClinicPanel;
class QuestionEditorPanel;
class ThemeListPanel;
class exitpro;

// The main window: the menu on the right, panels shown one at a time over the middle area,
// the hint bar, the vendor links and the hand-over to the other windows. Every time it comes
// back it is a new object, loaded anew.
class Frm1 : public QWidget
{
    Q_OBJECT
    // Named so that a test can close any main window without the exit confirmation.
    Q_PROPERTY(ExitMode exitMode READ exitMode WRITE setExitMode)
public:
    // Builds the window dressed in the stored theme, with the stored clinic name on the title
    // line: from the theme row when it was read already, else from the store.
    explicit Frm1(AppContext& context,
                  const std::optional<DatabaseFiles::ThemeRow>& stored = std::nullopt,
                  QWidget* parent = nullptr);

    // Creates, loads and shows a new main window; nullptr when a second copy was refused.
    static Frm1* showNew(AppContext& context);
    // Loads and shows a main window built beforehand; nullptr (and the window deleted later)
    // when a second copy was refused.
    static Frm1* loadAndShow(Frm1* window);

    // When another copy runs in the program folder (the lock is not granted): the message that
    // says so, shown over owner, and the program asked to end; true then. The start asks this
    // before it touches any file, and every main window's load asks it again.
    static bool refuseSecondCopy(AppContext& context, QWidget* owner);

    // What closing the main window leads to: the exit confirmation, or nothing more (another
    // window takes over, or a second copy was refused).
    enum class ExitMode { AskToLeave, Silent };
    Q_ENUM(ExitMode)
    ExitMode exitMode() const { return m_exitMode; }
    void setExitMode(ExitMode mode) { m_exitMode = mode; }

    // The load steps: second-copy refusal, version label, place, asking to leave. False when
    // the program must end (a copy is already running).
    bool formLoad();
    // Hides the panels.
    void panelReset();
    // Shows the exit confirmation (one per main window) at a place in twips.
    void showExitConfirmation(int left, int top);

    AppContext& context() const { return m_context; }
    DesktopServices& services() const;

    // Menu frame and its buttons, top to bottom.
    QFrame* Frame7;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command9;
    QPushButton* Command12;
    QPushButton* Command17;
    QPushButton* Command6;

    SkinLabel* SkinLabel1; // title line: the clinic name
    SkinLabel* SkinLabel9; // version
    SkinLabel* SkinLabel2; // hint bar
    SkinLabel* SkinLabel21_10;
    QPushButton* CmdHelp;
    QLabel* Picture1;
    QPushButton* Cmandkanal;
    QPushButton* Command19;

    // Panels, all hidden at load; each is built the first time it is shown.
    OnFirstUse<RegistrationPanel> Frame10;
    OnFirstUse<SettingsMenuPanel> Frame8;
    OnFirstUse<ClinicPanel> Frame9;
    OnFirstUse<QuestionEditorPanel> Frame1;
    OnFirstUse<ThemeListPanel> Frame6;

    Skin Skin1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DatabaseFiles::ThemeRow storedThemeRow() const;
    void buildMenu();
    void buildLinks();
    void showHint(const QString& hint);
    void clearHint();
    bool hasRegisteredSubjects() const;
    void handOver(QWidget* window);

    void onCommand2Click();
    void onCommand3Click();
    void onCommand4Click();
    void onCommand5Click();
    void onCommand9Click();
    void onCommand12Click();
    void onCommand17Click();
    void onCommand6Click();

    AppContext& m_context;
    QPointer<exitpro> m_exitWindow;
    ExitMode m_exitMode = ExitMode::AskToLeave;
};
