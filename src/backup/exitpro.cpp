#include "exitpro.h"

#include "AppContext.h"
#include "BackupTexts.h"
#include "DesktopServices.h"
#include "ExitPictures.h"
#include "Frmbackup.h"
#include "PictureButton.h"
#include "SkinnedWindow.h"
#include "Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int pictureTop = 1380;
constexpr int confirmLeft = 2520; // the confirm pair stands right of the cancel pair
constexpr int cancelLeft = 480;
} // namespace

exitpro::exitpro(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("exitpro"));
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(ExitTexts::startCaption());
    setFixedSize(Twips::toPixels(4800), Twips::toPixels(2220));
    setMouseTracking(true);

    Label1 = new QLabel(ExitTexts::question(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label1->setFont(QFont(QStringLiteral("B Nazanin"), 12, QFont::Bold));
    Twips::place(Label1, 120, 180, 4560, 480);

    Check1 = new QCheckBox(ExitTexts::backupBox(), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setAccessibleName(ExitTexts::backupBox());
    Twips::place(Check1, 1200, 780, 2400, 390);

    const QString confirmWord = ExitTexts::confirmWord();
    const QString cancelWord = ExitTexts::cancelWord();
    const PictureButton::Pair confirmPair(
        this, "k1", "k2", ExitPictures::confirm(confirmWord, false),
        ExitPictures::confirm(confirmWord, true), Twips::rect(confirmLeft, pictureTop, 1800, 540),
        confirmWord, ExitPictures::pointer());
    const PictureButton::Pair cancelPair(
        this, "c1", "c2", ExitPictures::cancel(cancelWord, false),
        ExitPictures::cancel(cancelWord, true), Twips::rect(cancelLeft, pictureTop, 1800, 540),
        cancelWord, ExitPictures::pointer());
    k1 = confirmPair.normal;
    k2 = confirmPair.highlighted;
    c1 = cancelPair.normal;
    c2 = cancelPair.highlighted;
    // One pair at a time shows highlighted.
    confirmPair.onHover(this, [cancelPair] { cancelPair.highlight(false); });
    cancelPair.onHover(this, [confirmPair] { confirmPair.highlight(false); });
    confirmPair.onClick(this, [this] { confirm(); });
    cancelPair.onClick(this, [this] { cancel(); });

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFocusPolicy(Qt::NoFocus);
    Twips::place(Command1, -2000, -2000, 600, 300);
    connect(Command1, &QPushButton::clicked, this, &exitpro::confirm);

    // The backup box's caption alternates between two texts twice a second: Timer2 and
    // Timer3 swap the window caption, tmCaptionAnimate copies it into the box.
    Timer2 = new QTimer(this);
    Timer3 = new QTimer(this);
    tmCaptionAnimate = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer3->setObjectName(QStringLiteral("Timer3"));
    tmCaptionAnimate->setObjectName(QStringLiteral("tmCaptionAnimate"));
    connect(Timer2, &QTimer::timeout, this, [this] {
        setWindowTitle(ExitTexts::captionOne());
        Timer3->start();
        Timer2->stop();
    });
    connect(Timer3, &QTimer::timeout, this, [this] {
        setWindowTitle(ExitTexts::captionTwo());
        Timer2->start();
        Timer3->stop();
    });
    connect(tmCaptionAnimate, &QTimer::timeout, this,
            [this] { Check1->setText(windowTitle()); });
    for (QTimer* timer : {Timer2, Timer3, tmCaptionAnimate}) {
        timer->setInterval(500);
        timer->start();
    }

    Twips::move(this, 5000, 4500);
    SkinnedWindow::escapePresses(this, Command1);
}

void exitpro::showNormalPictures()
{
    k1->show();
    c1->show();
    k2->hide();
    c2->hide();
}

void exitpro::confirm()
{
    if (!Check1->isChecked()) {
        m_context.services().endProgram(0);
        return;
    }
    m_leaving = true;
    auto* backup = new Frmbackup(m_context);
    backup->show();
    // Stays loaded, hidden, until the backup window ends the program.
    hide();
}

void exitpro::cancel()
{
    m_leaving = true;
    m_context.showMainWindow();
    close();
}

void exitpro::mouseMoveEvent(QMouseEvent* event)
{
    showNormalPictures();
    QWidget::mouseMoveEvent(event);
}

void exitpro::paintEvent(QPaintEvent*)
{
    // No frame of its own: a light face with a thin border marks the window's edge.
    QPainter painter(this);
    QLinearGradient face(0, 0, 0, height());
    face.setColorAt(0, QColor(0xfd, 0xfd, 0xf8));
    face.setColorAt(1, QColor(0xe6, 0xea, 0xe0));
    painter.fillRect(rect(), face);
    painter.setPen(QPen(QColor(0x6b, 0x7b, 0x68), 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void exitpro::showEvent(QShowEvent* event)
{
    // Takes the keyboard, so that Esc confirms without a click first.
    QWidget::showEvent(event);
    activateWindow();
}

void exitpro::closeEvent(QCloseEvent* event)
{
    // Closed some other way than by its buttons: the user stays, as with cancel.
    if (!m_leaving) {
        m_leaving = true;
        m_context.showMainWindow();
    }
    event->accept();
}
