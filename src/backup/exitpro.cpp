#include "exitpro.h"

#include "AppContext.h"
#include "BackupTexts.h"
#include "DesktopServices.h"
#include "ExitPictures.h"
#include "Frmbackup.h"
#include "Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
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

    k1 = picture("k1", ExitPictures::confirm(ExitTexts::confirmWord(), false), confirmLeft);
    k2 = picture("k2", ExitPictures::confirm(ExitTexts::confirmWord(), true), confirmLeft);
    c1 = picture("c1", ExitPictures::cancel(ExitTexts::cancelWord(), false), cancelLeft);
    c2 = picture("c2", ExitPictures::cancel(ExitTexts::cancelWord(), true), cancelLeft);
    k1->setAccessibleName(ExitTexts::confirmWord());
    k2->setAccessibleName(ExitTexts::confirmWord());
    c1->setAccessibleName(ExitTexts::cancelWord());
    c2->setAccessibleName(ExitTexts::cancelWord());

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
    showNormalPictures();
}

QLabel* exitpro::picture(const char* name, const QPixmap& pixmap, int left)
{
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(pixmap);
    label->setCursor(ExitPictures::pointer());
    label->setMouseTracking(true);
    label->installEventFilter(this);
    Twips::place(label, left, pictureTop, 1800, 540);
    return label;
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

bool exitpro::eventFilter(QObject* watched, QEvent* event)
{
    const bool confirmPair = watched == k1 || watched == k2;
    const bool cancelPair = watched == c1 || watched == c2;
    if (!confirmPair && !cancelPair)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        // The pictures keep their own moves: passed on to the window's background, they would
        // bring the normal pictures back under the mouse and the two would flicker.
        showHighlighted(confirmPair ? k2 : c2);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseButtonRelease: {
        // Either picture of a pair takes the click: a click that comes without a move first
        // (or as the pictures swap) still counts.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* picture = static_cast<QWidget*>(watched);
        if (mouse->button() != Qt::LeftButton
            || !picture->rect().contains(mouse->position().toPoint()))
            return true;
        if (confirmPair)
            confirm();
        else
            cancel();
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void exitpro::showHighlighted(QLabel* picture)
{
    k1->setVisible(picture != k2);
    k2->setVisible(picture == k2);
    c1->setVisible(picture != c2);
    c2->setVisible(picture == c2);
}

void exitpro::mouseMoveEvent(QMouseEvent* event)
{
    showNormalPictures();
    QWidget::mouseMoveEvent(event);
}

void exitpro::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Command1->click();
        return;
    }
    QWidget::keyPressEvent(event);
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
