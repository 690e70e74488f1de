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
// download whose signature verifies under the vendor's key built into the program is started;
// a failed one leaves an older setup file as it was. A build without that key downloads the
// setup, starts nothing and says where the unverified file is.
class Progress : public QWidget
{
    Q_OBJECT

public:
    Progress(DesktopServices& services, const QString& programFolder, QWidget* parent = nullptr);

    static QString GetFileName(const QString& strURL);
    // The public key (PEM) setups must be signed with; the one built in unless set. A text
    // that is no usable key counts as none.
    void setSetupPublicKey(const QByteArray& pem) { m_setupKey = pem; }
    // An installed copy (read-only program files) is updated by packages only: a downloaded
    // package goes to the desktop's package installer, anything else is not started.
    void setInstalledCopy(bool installed) { m_installedCopy = installed; }
    // The address the setup program is downloaded from; the vendor's unless set.
    void setSetupUrl(const QString& url);
    QString setupUrl() const { return m_setupUrl; }

    QProgressBar* ProgressBar;
    QLabel* Label4;
    QLabel* Label3;
    QLabel* Label2[2];
    QPushButton* cmdUpdate;
    QPushButton* Command1;
    QLineEdit* Text; // hidden: shows the setup's address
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
    QString m_setupUrl;
    QString m_target;
    bool m_downloading = false; // cmdUpdate cancels the running download
    QByteArray m_setupKey;
    bool m_verifying = false; // the running download's signature is checked
    bool m_installedCopy = false;
};
