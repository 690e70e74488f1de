#pragma once

#include "Skin.h"

#include <QWidget>

class AppContext;
class DesktopServices;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The backup window: writes the main database to a backup file or puts a backup file back in
// its place. It is the last window of the program: every way out of it ends the program.
class Frmbackup : public QWidget
{
    Q_OBJECT
public:
    explicit Frmbackup(AppContext& context, QWidget* parent = nullptr);

    // True while a backup or a restore is copying.
    bool isCopying() const { return m_copying; }

    QLineEdit* Text1; // path of the backup to write
    QPushButton* b1;
    QPushButton* VisualButtonEx2; // BACKUP
    QLineEdit* Text2; // path of the backup to restore from
    QPushButton* b2;
    QPushButton* VisualButtonEx3; // REASTOR

    QLabel* Label1; // today's date
    QLabel* Label2; // clock
    QLabel* Label3; // hidden: shows the date the default backup name uses
    QTimer* Timer1;

    QPushButton* Command3; // shows the help panel
    QFrame* Frame1;        // help panel
    QPlainTextEdit* Text4;
    QPushButton* Command2; // hides the help panel
    QPushButton* Command1; // closes the window

    Skin Skin1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildHelpPanel();
    void formLoad();
    DesktopServices& services() const;

    void onTimer1();
    void onB1Click();
    void onB2Click();
    void onBackupClick();
    void onRestoreClick();
    void runBackup(const QString& target);
    void runRestore(const QString& source, const QString& safetyCopy);
    void setCopying(bool copying);
    void afterFailedCopy();

    AppContext& m_context;
    bool m_copying = false;
    bool m_closeAfterCopy = false;
    // The date the default backup name uses: the day the window opened.
    QString m_nameDate;
};
