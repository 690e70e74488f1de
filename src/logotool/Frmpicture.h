#pragma once

#include <QByteArray>
#include <QWidget>

class AppContext;
class DesktopServices;
class QLabel;
struct StoreError;
class QPushButton;

// The logo tool's only window: choose a picture, preview it, store it as the clinic's logo.
class Frmpicture : public QWidget
{
    Q_OBJECT
public:
    // The window on the logo of the context's store (the logo file of its program folder).
    // logoPlace names where the logo is kept (the logo file, or the shared database) in the
    // messages; the logo file of the context's program folder when empty.
    explicit Frmpicture(AppContext& context, const QString& logoPlace = QString(),
                        QWidget* parent = nullptr);

    // Title of every message box of the tool.
    static QString toolName();

    // Makes the logo's place ready (the logo file created when missing); a fault is reported
    // to the user.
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
    // Makes the logo's place ready if it is not yet; reports and returns false on failure.
    bool ensureLogoPlace();
    // The user's words for a logo place that is not ready.
    QString placeFault(const StoreError& error) const;

    AppContext& m_context;
    DesktopServices& m_services;
    QString m_logoFile; // where the logo is kept, named in messages
    bool m_logoPlaceReady = false;
    QString m_chosenFile;
    QByteArray m_pictureBytes;
};
