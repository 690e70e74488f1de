#pragma once

#include "LogoDatabase.h"

#include <QByteArray>
#include <QWidget>

class DesktopServices;
class QLabel;
class QPushButton;

// The logo tool's only window: choose a picture, preview it, store it as the clinic's logo.
class Frmpicture : public QWidget
{
    Q_OBJECT
public:
    Frmpicture(DesktopServices& services, const QString& programFolder, QWidget* parent = nullptr);

    // Title of every message box of the tool.
    static QString toolName();

    // Opens the logo database (creating it when missing); a fault is reported to the user.
    void formLoad();

    QLabel* Image1;
    QPushButton* cmdselectlogo;
    QPushButton* cmdstore;
    QPushButton* cmdexit;
    QLabel* Label1;
    QPushButton* cmdretrieve;
    QPushButton* cmdclear;

    // Whether the preview holds a picture.
    bool hasPicture() const;
    QString chosenFileName() const { return m_chosenFile; }

private:
    void cmdselectlogoClick();
    void cmdstoreClick();
    void cmdexitClick();
    void cmdretrieveClick();
    void cmdclearClick();

    void message(const QString& text);
    // Opens the logo database if it is not open yet; reports and returns false on failure.
    bool ensureDatabase();

    DesktopServices& m_services;
    QString m_programFolder;
    LogoDatabase m_database;
    QString m_chosenFile;
    QByteArray m_pictureBytes;
};
