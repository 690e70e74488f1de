#pragma once

#include "FileDownloader.h"

#include <QWidget>

class DesktopServices;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// The updater's only window: downloads the setup program into the program folder, starts
// it and ends. The download runs inside the click on cmdUpdate; the window stays usable
// because the downloader lets events through every 10 ms or so while it waits. Only a whole
// download, checked against the vendor's published SHA-256 when there is one, is started; a
// failed one leaves an older setup file as it was.
class Progress : public QWidget
{
    Q_OBJECT

public:
    Progress(DesktopServices& services, const QString& programFolder, QWidget* parent = nullptr);

    static QString GetFileName(const QString& strURL);

    QProgressBar* ProgressBar;
    QLabel* Label4;
    QLabel* Label3;
    QLabel* Label2[2];
    QPushButton* cmdUpdate;
    QPushButton* Command1;
    QLineEdit* Text;
    QLabel* Label1;
    QTimer* Timer1;
    ::FileDownloader* FileDownloader;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void formLoad();
    void cmdUpdateClick();
    void command1Click();
    void fileDownloaderDownloadProgress(const QString& intPercent);
    void fileDownloaderDownloadErrors(const QString& strError);
    void fileDownloaderDowloadComplete();
    void timer1Timer();
    void backToReady();

    DesktopServices& m_services;
    QString m_programFolder;
    QString m_target;
};
