/*
 * Shows the theme-change confirmation as a small frameless window on teal. It holds a message
 * label, a confirm button drawn by ConfirmPicture in a normal and a highlighted look, and a push
 * button outside the window that Esc presses. Every route to confirm closes the window, and
 * closeEvent brings the main window back once.
 */
#include "Frmskin.h"

#include "AppContext.h"
#include "ConfirmPicture.h"
#include "PictureButton.h"
#include "SkinnedWindow.h"
#include "SettingsTexts.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

Frmskin::Frmskin(AppContext& context, QWidget* parent)
    // A tool window stays out of the task bar.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("Frmskin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(SettingsTexts::FrmskinCaption());
    setLayoutDirection(Qt::RightToLeft);
    setMouseTracking(true);
    // The window has no frame or style sheet, so the teal palette is painted by autofill.
    setAutoFillBackground(true);
    QPalette teal = palette();
    teal.setColor(QPalette::Window, QColor(0, 192, 192));
    setPalette(teal);
    Twips::resize(this, 4320, 3240);

    Label3_0 = new QLabel(SettingsTexts::Label3_0(), this);
    Label3_0->setObjectName(QStringLiteral("Label3(0)"));
    Label3_0->setAlignment(Qt::AlignCenter);
    Label3_0->setWordWrap(true);
    Label3_0->setAttribute(Qt::WA_TranslucentBackground);
    // Moving over the message counts as moving over the window's background.
    Label3_0->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont messageFont(QStringLiteral("Arial"));
    messageFont.setPointSizeF(13.5);
    messageFont.setBold(true);
    Label3_0->setFont(messageFont);
    Twips::place(Label3_0, 120, 480, 4080, 1200);

    // One rectangle sets both the pictures' pixel size and the pair's place, so the drawings fit
    // the labels exactly.
    const QRect buttonPlace = Twips::rect(1500, 1920, 1440, 525);
    const PictureButton::Pair confirmPair(
        this, "k1", "k2", ConfirmPicture::draw(buttonPlace.size(), false),
        ConfirmPicture::draw(buttonPlace.size(), true), buttonPlace, ConfirmPicture::word(),
        QCursor(Qt::PointingHandCursor));
    confirmPair.onClick(this, [this] { confirm(); });
    k1 = confirmPair.normal;
    k2 = confirmPair.highlighted;

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAccessibleName(ConfirmPicture::word());
    // Negative twips put the button outside the window: unseen and unclickable, yet Esc can still
    // press it.
    Twips::place(Command1, -2400, -2400, 1200, 450);
    connect(Command1, &QPushButton::clicked, this, &Frmskin::confirm);
    SkinnedWindow::escapePresses(this, Command1);

    // Load: the window's place (the button pair starts in its normal look).
    Twips::move(this, 5000, 3500);
}

void Frmskin::showNormalButton()
{
    k1->show();
    k2->hide();
}

// Any move over the background, including over the message label, returns the button to its normal
// look.
void Frmskin::mouseMoveEvent(QMouseEvent* event)
{
    showNormalButton();
    QWidget::mouseMoveEvent(event);
}

void Frmskin::leaveEvent(QEvent* event)
{
    showNormalButton();
    QWidget::leaveEvent(event);
}

void Frmskin::confirm()
{
    close();
}

void Frmskin::closeEvent(QCloseEvent* event)
{
    event->accept();
    // However this window goes, the main window comes back: it is the only other window.
    if (!m_mainShown) {
        m_mainShown = true;
        m_context.showMainWindow();
    }
}
