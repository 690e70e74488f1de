/*
 * Builds a frameless, fixed-size dialog that scrolls four right-to-left lines upward through eight
 * text slots and a blank one, recolours two of them, and gradually compacts a spread-out credit
 * line. The constructor resets all animation state and places the labels; showEvent starts the
 * three timers and hideEvent stops them. Timer10 drives AboutSequences::scroll, Timer1 the
 * colours, and Timer3 one tightenCredit step on Text1. Line tops are kept in twips in m_tops and
 * turned into pixels only when a label is placed.
 */
#include "About.h"

#include "AppContext.h"
#include "Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace {
const QString nameLabel = QStringLiteral("نام نرم افزار:");
const QString phoneLabel = QStringLiteral("تلفن :");
const QString exitCaption = QStringLiteral("خروج");
// The invisible marks that embed a left-to-right run in right-to-left text and end it.
const QChar leftToRightEmbedding(0x202A);
const QChar popDirectionalFormatting(0x202C);

constexpr int marginTwips = 420;
constexpr int slotCount = 11;

// A host is taken from full addresses; text in which QUrl finds no host, such as a name without a
// scheme, is shown unchanged.
QString hostOf(const QString& address)
{
    const QUrl url(address);
    return url.host().isEmpty() ? address : url.host();
}
} // namespace

About::About(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("About"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(AppContext::programTitle());
    setFixedSize(Twips::toPixels(widthTwips), Twips::toPixels(heightTwips));

    QFont lineFont(QStringLiteral("Arial"));
    lineFont.setPointSizeF(15.75);
    lineFont.setBold(true);
    const QColor highlighted = palette().color(QPalette::HighlightedText);
    m_labels = {Label1 = new QLabel(this), Label2 = new QLabel(this), Label3 = new QLabel(this),
                Label4 = new QLabel(this)};
    for (int i = 0; i < AboutSequences::labelCount; ++i) {
        QLabel* label = m_labels[i];
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setFont(lineFont);
        label->setLayoutDirection(Qt::RightToLeft);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A translucent background lets the painted gradient show through the labels as they
        // scroll over it.
        label->setAttribute(Qt::WA_TranslucentBackground);
        setTextColour(label, highlighted);
    }

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);
    Text1->setLayoutDirection(Qt::LeftToRight);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setFont(QFont(QStringLiteral("Tahoma"), 8));
    QPalette blue = Text1->palette();
    blue.setColor(QPalette::Text, QColor(0, 0, 255));
    Text1->setPalette(blue);
    Twips::place(Text1, marginTwips, 6660, widthTwips - 2 * marginTwips, 330);

    Command1 = new QPushButton(exitCaption, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    Command1->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; font-weight: bold; border: 1px solid #f0d890;"
        " border-radius: 8px; background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #b0413e, stop:1 #6e1f1d); padding: 2px 8px; }"
        "QPushButton:pressed { background-color: #6e1f1d; }"));
    Twips::place(Command1, 300, 300, 1200, 450);
    connect(Command1, &QPushButton::clicked, this, &About::onCommand1Click);

    Timer10 = new QTimer(this);
    Timer10->setObjectName(QStringLiteral("Timer10"));
    // Timer10 moves the lines up 15 twips every 55 ms, Timer1 recolours every 700 ms, and Timer3
    // takes one credit step every millisecond.
    Timer10->setInterval(55);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(700);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(1);
    connect(Timer10, &QTimer::timeout, this, &About::onTimer10Tick);
    connect(Timer1, &QTimer::timeout, this, &About::onTimer1Tick);
    connect(Timer3, &QTimer::timeout, this, &About::onTimer3Tick);

    // Window load: a fresh start every time the window opens.
    Twips::move(this, 1100, 1200);
    Text1->setText(creditLine());
    // Blanks are removed first, one per Timer3 tick; once none is left, tightenCredit switches to
    // turning each "." into a blank, so "M  a  d  e  .B  y" becomes "Made.By" and then "Made By".
    m_find = QStringLiteral(" ");
    m_replace.clear();
    fillLines();
    // Starting tops in twips for the four lines, 600 to 720 apart; they show slots 0 to 3.
    m_tops = {1920, 2640, 3240, 3840};
    for (int i = 0; i < AboutSequences::labelCount; ++i) {
        m_labels[i]->setText(m_lines.at(i));
        placeLabel(i);
    }
    // Slots 0 to 3 are on screen, so the first recycled line takes slot 4.
    m_lineCounter = 4;
}

int About::runModal()
{
    return exec();
}

QString About::creditLine()
{
    return AboutSequences::spreadOut(
        {QStringLiteral("Made"), QStringLiteral("By"), QStringLiteral("The"),
         QStringLiteral("Korvelind"), QStringLiteral("Team")},
        2);
}

void About::fillLines()
{
    // Eleven empty slots, of which scrolling uses 0 to 8; slot 8 stays empty and shows as the gap
    // between rounds.
    m_lines = QStringList(slotCount, QString());
    m_lines[0] = nameLabel;
    m_lines[1] = QStringLiteral("پرسشنامه باورهای همسرگزینی (%1)").arg(AppContext::programTitle());
    m_lines[2] = QStringLiteral("برنامه نویس : گروه نرم افزاری %1").arg(AppContext::programTitle());
    // The number is embedded left to right so its digit groups keep their order.
    m_lines[3] = phoneLabel + QLatin1Char(' ') + leftToRightEmbedding
                 + QStringLiteral("000-0000000") + popDirectionalFormatting;
    m_lines[4] = QStringLiteral("پست الکترونیک : support@example.com");
    m_lines[5] = QStringLiteral("سایت : ") + hostOf(m_context.vendorHost());
    m_lines[6] = QStringLiteral("فروشگاه : ") + hostOf(m_context.shopHost());
    m_lines[7] = QStringLiteral("کانال : ") + m_context.channelUrl();
}

void About::placeLabel(int index)
{
    // Sized to its text and kept against the right-hand margin.
    QLabel* label = m_labels[index];
    // The room between the two margins; a line wider than that is wrapped to it and grows taller
    // instead.
    const int available = width() - 2 * Twips::toPixels(marginTwips);
    label->setWordWrap(false);
    QSize size = label->sizeHint();
    if (size.width() > available) {
        label->setWordWrap(true);
        size = QSize(available, label->heightForWidth(available));
    }
    label->setGeometry(width() - Twips::toPixels(marginTwips) - size.width(),
                       Twips::toPixels(m_tops[index]), size.width(), size.height());
}

void About::onTimer10Tick()
{
    // The first line starts at 1920 and loses 15 twips a tick, reaching 990 after 62 ticks; the
    // next tick finds it at most 1000, moves it to recycleTopTwips (5700) and gives it slot 4.
    const AboutSequences::Recycled recycled =
        AboutSequences::scroll(m_tops, m_lineCounter, recycleTopTwips);
    if (recycled.label >= 0)
        m_labels[recycled.label]->setText(m_lines.at(recycled.slot));
    // Every top changed, and a refilled label may have a new width, so all four are placed again.
    for (int i = 0; i < AboutSequences::labelCount; ++i)
        placeLabel(i);
}

void About::onTimer1Tick()
{
    // Label1 steps through palette indices 0, 2, ..., 14 and then wraps to 0, one colour per tick.
    setTextColour(Label1, AboutSequences::nextCycleColour(m_colourIndex));

    QRandomGenerator* random = QRandomGenerator::global();
    auto component = [random] { return int(std::lround(random->generateDouble() * 255)); };
    setTextColour(Label3, QColor(component(), component(), component()));
}

void About::setTextColour(QLabel* label, const QColor& colour)
{
    // The label's own style sheet outranks the skin's text colour, which the main window's
    // style sheet hands down to this window; the palette tells the same colour to readers.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
}

void About::onTimer3Tick()
{
    QString text = Text1->text();
    // The text is set only when the step changed it, so once nothing is left to tighten the 1 ms
    // timer stops touching the line.
    if (AboutSequences::tightenCredit(text, m_find, m_replace))
        Text1->setText(text);
}

void About::onCommand1Click()
{
    reject();
}

void About::showEvent(QShowEvent* event)
{
    // The timers run only while the window is shown, so no animation ticks behind a hidden window.
    QDialog::showEvent(event);
    Timer10->start();
    Timer1->start();
    Timer3->start();
}

void About::hideEvent(QHideEvent* event)
{
    Timer10->stop();
    Timer1->stop();
    Timer3->stop();
    QDialog::hideEvent(event);
}

void About::paintEvent(QPaintEvent*)
{
    // The background picture: a deep blue sky with a thin golden frame.
    QPainter painter(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0.0, QColor(40, 70, 130));
    sky.setColorAt(1.0, QColor(110, 150, 205));
    painter.fillRect(rect(), sky);
    painter.setPen(QPen(QColor(240, 216, 144), 3));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
    QFont title(QStringLiteral("Tahoma"), 18, QFont::Bold);
    painter.setFont(title);
    painter.setPen(QColor(240, 216, 144));
    // AlignAbsolute keeps AlignRight on the physical right although the window's layout direction
    // is right to left, where plain AlignRight would mean the left.
    painter.drawText(QRect(0, Twips::toPixels(180), width() - Twips::toPixels(marginTwips),
                           Twips::toPixels(600)),
                     Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter,
                     AppContext::programTitle());
}
