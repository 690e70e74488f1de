/*
 * Lets the user preview a picture and save it as the program's logo in the store, and holds a
 * hidden action that writes the stored logo back to a file and previews it. The logo's place in
 * the store is prepared once, on load or on the first action that needs it, and a failure is
 * retried on the next one. m_chosenFile and m_pictureBytes together decide what a store writes:
 * the chosen file, read again, or the bytes last written back. Exit ends the whole program.
 */
#include "Frmpicture.h"

#include "AppContext.h"
#include "DesktopServices.h"
#include "FittedPicture.h"
#include "LogoTexts.h"
#include "PictureFile.h"
#include "PublishedFile.h"
#include "Store.h"
#include "Twips.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

namespace {

// The file the stored logo is written back to, in the program folder.
const QString retrieveFile = QStringLiteral("output.jpg");

// The window owns the button as its parent; the object name lets it be found by name.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    return result;
}

} // namespace

// An empty logoPlace falls back to the context's logo database; m_logoFile only names the file in
// messages.
Frmpicture::Frmpicture(AppContext& context, const QString& logoPlace, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_services(context.services())
    , m_logoFile(logoPlace.isEmpty() ? context.logoDatabase() : logoPlace)
{
    setObjectName(QStringLiteral("Frmpicture"));
    // No caption text: Qt shows the application's name in place of an empty title, a blank not.
    setWindowTitle(QStringLiteral(" "));
    setLayoutDirection(Qt::RightToLeft);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(grey);
    setAutoFillBackground(true);
    // Sizes and places are given in twips and converted to pixels; the fixed size keeps the window
    // from being resized.
    setFixedSize(Twips::toPixels(5640), Twips::toPixels(3615));

    Image1 = new FittedPicture(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("پیش‌نمایش آرم"));
    Image1->setFrameShape(QFrame::Box);
    Twips::place(Image1, 120, 120, 3735, 3375);

    cmdselectlogo = button(this, QStringLiteral("cmdselectlogo"), LogoTexts::selectLogoCaption());
    Twips::place(cmdselectlogo, 3975, 120, 1545, 495);
    cmdstore = button(this, QStringLiteral("cmdstore"), LogoTexts::storeCaption());
    Twips::place(cmdstore, 3975, 735, 1545, 495);
    cmdexit = button(this, QStringLiteral("cmdexit"), LogoTexts::exitCaption());
    Twips::place(cmdexit, 3975, 3000, 1545, 495);

    // Never shown: the hidden label and the two buttons beyond the window's right edge.
    Label1 = new QLabel(LogoTexts::label1Caption(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Twips::place(Label1, 120, 120, 3000, 255);
    Label1->hide();
    cmdretrieve = button(this, QStringLiteral("cmdretrieve"), LogoTexts::retrieveCaption());
    Twips::place(cmdretrieve, 6000, 120, 1935, 495);
    cmdretrieve->hide();
    cmdclear = button(this, QStringLiteral("cmdclear"), LogoTexts::clearCaption());
    Twips::place(cmdclear, 6000, 735, 1935, 495);
    cmdclear->hide();

    connect(cmdselectlogo, &QPushButton::clicked, this, &Frmpicture::cmdselectlogoClick);
    connect(cmdstore, &QPushButton::clicked, this, &Frmpicture::cmdstoreClick);
    connect(cmdexit, &QPushButton::clicked, this, &Frmpicture::cmdexitClick);
    connect(cmdretrieve, &QPushButton::clicked, this, &Frmpicture::cmdretrieveClick);
    connect(cmdclear, &QPushButton::clicked, this, &Frmpicture::cmdclearClick);
}

QString Frmpicture::toolName()
{
    // Every message box of this window shows this name as its title.
    return QStringLiteral("Emblavor");
}

void Frmpicture::formLoad()
{
    // Preparing the place at load shows a store fault before any button is pressed.
    ensureLogoPlace();
}

bool Frmpicture::hasPicture() const
{
    return !Image1->pixmap().isNull();
}

void Frmpicture::message(const QString& text)
{
    m_services.messageBox(this, text, toolName(), DesktopServices::Icon::None,
                          DesktopServices::Buttons::Ok);
}

bool Frmpicture::ensureLogoPlace()
{
    // Only success is remembered: after a failure each later call asks the store again and shows
    // the fault again.
    if (m_logoPlaceReady)
        return true;
    const StoreError error = m_context.store().prepareLogo();
    m_logoPlaceReady = !error.failed();
    if (!m_logoPlaceReady)
        message(placeFault(error));
    return m_logoPlaceReady;
}

QString Frmpicture::placeFault(const StoreError& error) const
{
    // The shared database's own account, which says what to do about the server.
    if (error.explained)
        return error.reason;
    // The file is in another program's hands: nothing is wrong with it.
    if (error.kind == StoreError::Kind::Busy)
        return LogoTexts::fileBusy().arg(m_logoFile);
    // Unreachable means the file could not be created; every other kind is reported as unusable.
    const QString message = error.kind == StoreError::Kind::Unreachable
        ? LogoTexts::fileNotCreated().arg(m_logoFile)
        : LogoTexts::fileUnusable().arg(m_logoFile);
    // The technical reason on its own line.
    return message + QStringLiteral("\n(") + error.reason + QLatin1Char(')');
}

void Frmpicture::cmdselectlogoClick()
{
    // The previous choice is passed as the starting file; an empty result clears the preview, so a
    // following store asks for a picture.
    m_chosenFile =
        m_services.openFileName(this, QString(), LogoTexts::pictureFilter(), m_chosenFile);
    if (m_chosenFile.isEmpty()) {
        Image1->clear();
        return;
    }
    const PictureFile::Result picture = PictureFile::read(m_chosenFile);
    if (!picture.ok()) {
        // The refused file is forgotten, so a following store cannot pick it up.
        Image1->clear();
        m_chosenFile.clear();
        message(picture.fault);
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(picture.image));
}

void Frmpicture::cmdstoreClick()
{
    if (!ensureLogoPlace())
        return;
    if (!hasPicture()) {
        message(LogoTexts::choosePicture());
        return;
    }
    // With no chosen file, the preview came from a write-back and its bytes are stored as they
    // are.
    if (!m_chosenFile.isEmpty()) {
        // The file is read and checked again: it may have changed since it was previewed.
        const PictureFile::Result picture = PictureFile::read(m_chosenFile);
        if (!picture.ok()) {
            message(picture.fault);
            return;
        }
        m_pictureBytes = picture.bytes;
        Image1->setPixmap(QPixmap::fromImage(picture.image));
    }
    // A preview with no bytes behind it is refused rather than storing an empty logo.
    if (m_pictureBytes.isEmpty()) {
        message(LogoTexts::choosePicture());
        return;
    }
    if (const StoreError error = m_context.store().storeLogo(m_pictureBytes); error.failed()) {
        // A busy file the store did not explain gets the plain busy notice; otherwise the store's
        // report follows the not-stored line.
        message(error.kind == StoreError::Kind::Busy && !error.explained
                    ? LogoTexts::fileBusy().arg(m_logoFile)
                    : error.report(LogoTexts::logoNotStored().arg(m_logoFile)));
        return;
    }
    message(LogoTexts::logoStored());
}

void Frmpicture::cmdexitClick()
{
    // Ends the program itself, not just this window.
    m_services.endProgram(0);
}

void Frmpicture::cmdretrieveClick()
{
    if (!ensureLogoPlace())
        return;
    const Stored<QByteArray> stored = m_context.store().logo();
    if (stored.failed()) {
        message(stored.error.report(LogoTexts::logoNotRead().arg(m_logoFile)));
        return;
    }
    const QByteArray& logo = stored.value;
    if (logo.isEmpty()) {
        message(LogoTexts::nothingStored());
        return;
    }
    // The logo goes to output.jpg in the program folder; a failure to open, write or publish
    // leaves no partial file and names the file and the reason.
    const QString output = QDir(m_context.programFolder()).filePath(retrieveFile);
    PublishedFile file(output);
    if (!file.open() || !file.write(logo) || !file.publish()) {
        message(LogoTexts::retrievedNotWritten().arg(output) + QLatin1Char('\n')
                + file.errorText());
        return;
    }
    // What the preview shows is what a following store writes back.
    m_chosenFile.clear();
    m_pictureBytes = logo;
    // The preview is decoded from the file just written, not from the bytes in memory.
    Image1->setPixmap(QPixmap::fromImage(QImage(output)));
}

void Frmpicture::cmdclearClick()
{
    // Only the preview is cleared: the chosen file and the bytes are kept, but a store still asks
    // for a picture because hasPicture is false.
    Image1->clear();
}
