#include "Frmskin.h"

#include "AppContext.h"
#include "ConfirmPicture.h"
#include "SettingsTexts.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

QLabel* confirmButton(QWidget* parent, const char* name, bool highlighted)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    Twips::place(label, 1500, 1920, 1440, 525);
    label->setPixmap(ConfirmPicture::draw(label->size(), highlighted));
    label->setCursor(Qt::PointingHandCursor);
    label->setMouseTracking(true);
    label->setAccessibleName(ConfirmPicture::word());
    return label;
}

} // namespace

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

    k1 = confirmButton(this, "k1", false);
    k2 = confirmButton(this, "k2", true);
    k1->installEventFilter(this);
    k2->installEventFilter(this);

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAccessibleName(ConfirmPicture::word());
    Twips::place(Command1, -2400, -2400, 1200, 450);
    connect(Command1, &QPushButton::clicked, this, &Frmskin::confirm);

    // Load: the window's place, and the button in its normal look.
    Twips::move(this, 5000, 3500);
    showNormalButton();
}

void Frmskin::showNormalButton()
{
    k1->show();
    k2->hide();
}

void Frmskin::showHighlightedButton()
{
    k1->hide();
    k2->show();
}

bool Frmskin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == k1 && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)) {
        showHighlightedButton();
        return event->type() == QEvent::MouseMove;
    }
    if (watched == k2) {
        if (event->type() == QEvent::MouseMove)
            return true; // still on the button: keep the highlight
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && k2->rect().contains(mouse->position().toPoint()))
                confirm();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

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

void Frmskin::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Command1->click();
        return;
    }
    QWidget::keyPressEvent(event);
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
