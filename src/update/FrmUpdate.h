#pragma once

#include "Skin.h"

#include <QDialog>

class AppContext;
class QLabel;
class QPushButton;
class TextFetch;

// The update window: asks the vendor's host for the newest version number and, when it is
// higher than this program's own, starts the updater and ends the main program.
class FrmUpdate : public QDialog
{
    Q_OBJECT
public:
    explicit FrmUpdate(AppContext& context, QWidget* parent = nullptr);
    // Shows the window modally over its parent; returns when it has closed.
    int runModal();

    // Caption and Label1: the program title and the own version, "Korvelind 2.2".
    static QString titleWithVersion();

    QLabel* Label1 = nullptr;
    SkinLabel* SkinLabel1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    TextFetch* Inet1 = nullptr;
    Skin Skin1;

public slots:
    void onCommand1Click();
    void onCommand2Click();

private:
    void startUpdater();

    AppContext& m_context;
};
