#pragma once

#include "SeatSettings.h"
#include "SharedDatabaseSetup.h"

#include <QDialog>

class AppContext;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings page of the shared database: where the clinic's server is (server, port,
// database, user, verified TLS), a trial of the connection with a password typed for it alone,
// keeping the choice for this seat, and the way back to the files of this PC. Opened from the
// settings menu; the choice takes effect at the next start.
class SharedDatabasePanel : public QDialog
{
    Q_OBJECT
public:
    SharedDatabasePanel(AppContext& context, QWidget* parent = nullptr);

    QLabel* LabelState; // what the seat works on
    QLineEdit* TextServer;
    QLineEdit* TextPort;
    QLineEdit* TextDatabase;
    QLineEdit* TextUser;
    QLineEdit* TextPassword;
    QCheckBox* CheckTls;
    QPushButton* CommandTest;
    QPushButton* CommandSave;
    QPushButton* CommandFiles;
    QPushButton* CommandClose;

private:
    SharedDatabaseAddress typedAddress() const;
    void showState();
    void say(const QString& text, bool fault);

    void onTestClick();
    void onSaveClick();
    void onFilesClick();

    AppContext& m_context;
    SeatSettings m_seat;
    SharedDatabaseSetup m_setup;
};
