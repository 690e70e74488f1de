/*
 * Builds and runs the main window. The constructor dresses it in a theme row, either passed in or
 * read from the store, then lays out the title, version and hint labels, the menu frame and the
 * vendor links at twips places. The five panels wait in OnFirstUse members until first shown.
 * formLoad must follow construction: loadAndShow runs it and drops the window when a second copy
 * is refused. Mouse moves over menu buttons, caught by eventFilter, fill the hint bar, and moves
 * elsewhere empty it. Menu clicks hide any built panel first, then open a panel or dialog, or hand
 * over to another window by closing this one silently.
 */
#include "Frm1.h"
#include "SkinnedWindow.h"

#include "AppContext.h"
#include "ClinicPanel.h"
#include "DesktopServices.h"
#include "FrmCode.h"
#include "FrmUpdate.h"
#include "FrmkLID.h"
#include "About.h"
#include "QuestionEditorPanel.h"
#include "RegistrationPanel.h"
#include "Store.h"
#include "SettingsMenuPanel.h"
#include "TestRun.h"
#include "ThemeListPanel.h"
#include "Twips.h"
#include "exitpro.h"
#include "Calculator.h"
#include "SingleInstance.h"
#include "Store.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

namespace {

// One menu entry: the object name its button takes, its caption, and the hint eventFilter reads
// back from the button.
struct MenuButton
{
    const char* name;
    QString caption;
    QString hint; // empty: the button leaves the hint bar as it is
};

// Captions and hints of the menu, top to bottom.
const QList<MenuButton>& menuButtons()
{
    // Built once on first call. buildMenu assigns Command1…Command6 by position in this list, so
    // moving or inserting an entry changes which member points at which button.
    static const QList<MenuButton> buttons = {
        {"Command1", QStringLiteral("ثبت نام آزمودني"), QStringLiteral(" شما بايد هر آزمودني را ابتدا ثبت نام کرده و سپس روي دکمه اجراي تست کليک کرده و کد آزمودني را وارد کنيد")},
        {"Command2", QStringLiteral("اجراي تست"), QStringLiteral(" جهت جواب دادن به سؤالها روي اين دکمه کليک کنيد و کد آزمودني مورد نظر را وارد کنيد ")},
        {"Command3", QStringLiteral("کليد گذاري"), QStringLiteral(" جهت کليد گذاري روي اين دکمه کليک مي کنيد")},
        {"Command4", QStringLiteral("نمايش کد آزمودني"), QStringLiteral(" درصورتيکه کد آزمودني را فراموش کرده ايد با کليک بر روي  اين قسمت مي توانيد آن را بدست بياوريد")},
        {"Command5", QStringLiteral("ماشين حساب"), QString()},
        {"Command9", QStringLiteral("تنظيمات"), QStringLiteral("با کليک بر روي اين دکمه شمامي توانيد:1- تم برنامه را عوض کنيد 2- نام و آدرس کلينيک را وارد کنيد")},
        {"Command12", QStringLiteral("درباره ما"), QString()},
        {"Command17", QStringLiteral("بروز رساني"), QString()},
        {"Command6", QStringLiteral("خروج"), QString()},
    };
    return buttons;
}

// The banner with the vendor's web address.
QString bannerText(const QString& host)
{
    // A host given with a scheme shows only its host part. A bare string has no host in QUrl's
    // parse, so it is shown whole.
    return QUrl(host).host().isEmpty() ? host : QUrl(host).host();
}

// The Help button and the banner without a theme; every skin gives them its own colours.
const QString plainHelpLook = QStringLiteral(
    "QPushButton#CmdHelp { background: #b8f0b0; color: #124212; border: 1px solid #5a9a50;"
    " border-radius: 4px; }");
const QString plainBannerLook =
    QStringLiteral("QLabel#Picture1 { background: #1f4e79; color: #ffffff; font-weight: bold; }");

} // namespace

// Each panel lambda runs at that panel's first use, after this constructor has finished. That is
// why Frame9's lambda can connect to SkinLabel1, which the body creates.
Frm1::Frm1(AppContext& context, const std::optional<DatabaseFiles::ThemeRow>& stored,
           QWidget* parent)
    // Fixed single border with a close box only, so the desktop can move and close it.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , Frame10([this] { return new RegistrationPanel(*this); })
    , Frame8([this] { return new SettingsMenuPanel(*this); })
    , Frame9([this] {
        // From here on, every edit of Text2, including one made while loading the stored name,
        // rewrites the title line.
        auto* panel = new ClinicPanel(*this);
        // The title line shows the clinic name as stored or as being typed.
        connect(panel->Text2, &QLineEdit::textChanged, SkinLabel1, &QLabel::setText);
        return panel;
    })
    , Frame1([this] { return new QuestionEditorPanel(*this); })
    , Frame6([this] { return new ThemeListPanel(*this); })
    , m_context(context)
{
    setObjectName(QStringLiteral("Frm1"));
    // Closing deletes the window, which is why every return to the main window makes a new Frm1.
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(AppContext::programTitle());
    setFixedSize(Twips::toPixels(10035), Twips::toPixels(8160));
    // Tracking delivers moves without a pressed button, so mouseMoveEvent can clear the hint bar.
    setMouseTracking(true);

    // The theme row read at start serves the first window; later ones ask the store.
    const DatabaseFiles::ThemeRow themeRow = stored ? *stored : storedThemeRow();
    // Dressed before its controls exist, each control takes the skin as it is made instead of
    // being restyled afterwards (most of a millisecond at every start).
    SkinnedWindow::dress(Skin1, this, themeRow.theme, m_context.programFolder());

    // Until the clinic panel is built, the title line shows the stored name.
    SkinLabel1 = new SkinLabel(themeRow.clinicName, this);
    SkinLabel1->setObjectName(QStringLiteral("SkinLabel1"));
    SkinLabel1->setAlignment(Qt::AlignCenter);
    QFont titleFont(QStringLiteral("B Titr"), 16, QFont::Bold);
    SkinLabel1->setFont(titleFont);
    Twips::place(SkinLabel1, 855, 135, 8925, 555);

    SkinLabel9 = new SkinLabel(QString(), this);
    SkinLabel9->setObjectName(QStringLiteral("SkinLabel9"));
    // Left to right, so "title major.minor" keeps its numbers in reading order.
    SkinLabel9->setLayoutDirection(Qt::LeftToRight);
    Twips::place(SkinLabel9, 45, 945, 1800, 300);

    SkinLabel2 = new SkinLabel(QString(), this);
    SkinLabel2->setObjectName(QStringLiteral("SkinLabel2"));
    SkinLabel2->setWordWrap(true);
    SkinLabel2->setAlignment(Qt::AlignCenter);
    // A dynamic property that a style sheet selector such as [hintBar="true"] can match.
    SkinLabel2->setProperty("hintBar", true);
    Twips::place(SkinLabel2, 495, 7200, 9165, 750);
    SkinLabel2->hide();

    // Both must run before the next two lines, which dereference CmdHelp and Picture1.
    buildMenu();
    buildLinks();
    // A widget's own style sheet outranks the window's, so the plain look is set only when no
    // skin dresses the two.
    CmdHelp->setStyleSheet(Skin1.isLoaded() ? QString() : plainHelpLook);
    Picture1->setStyleSheet(Skin1.isLoaded() ? QString() : plainBannerLook);
}

DatabaseFiles::ThemeRow Frm1::storedThemeRow() const
{
    // Unreadable settings leave the plain look and an empty title line, as an empty row does.
    const Stored<ClinicSettings> settings = m_context.store().clinicSettings();
    // A default ThemeRow carries an empty theme and an empty name.
    if (settings.failed())
        return {};
    return {settings.value.theme, settings.value.name};
}

DesktopServices& Frm1::services() const
{
    return m_context.services();
}

void Frm1::buildMenu()
{
    Frame7 = new QFrame(this);
    Frame7->setObjectName(QStringLiteral("Frame7"));
    Frame7->setFrameShape(QFrame::StyledPanel);
    Frame7->setMouseTracking(true);
    // Moves over the frame's own background reach eventFilter, which clears the hint there.
    Frame7->installEventFilter(this);
    Twips::place(Frame7, 7515, 720, 2280, 6345);

    QList<QPushButton*> buttons;
    // Each button is 555 twips high, with tops 675 apart, leaving a 120-twip gap. The ninth starts
    // at 180 + 8 × 675 = 5580 and ends at 6135, inside the frame's 6345.
    int top = 180;
    for (const MenuButton& entry : menuButtons()) {
        auto* button = new QPushButton(entry.caption, Frame7);
        button->setObjectName(QLatin1String(entry.name));
        // An empty hint leaves the hint bar unchanged when the pointer moves over this button.
        button->setProperty("hint", entry.hint);
        button->setMouseTracking(true);
        button->installEventFilter(this);
        button->setCursor(Qt::PointingHandCursor);
        Twips::place(button, 150, top, 1980, 555);
        top += 675;
        buttons.append(button);
    }
    Command1 = buttons.at(0);
    Command2 = buttons.at(1);
    Command3 = buttons.at(2);
    Command4 = buttons.at(3);
    Command5 = buttons.at(4);
    Command9 = buttons.at(5);
    Command12 = buttons.at(6);
    Command17 = buttons.at(7);
    Command6 = buttons.at(8);
    // As in Frmskin, Esc is routed to the given button, here the exit button.
    SkinnedWindow::escapePresses(this, Command6);

    // The registration panel is built by its first start.
    connect(Command1, &QPushButton::clicked, this, [this] { Frame10->start(); });
    connect(Command2, &QPushButton::clicked, this, &Frm1::onCommand2Click);
    connect(Command3, &QPushButton::clicked, this, &Frm1::onCommand3Click);
    connect(Command4, &QPushButton::clicked, this, &Frm1::onCommand4Click);
    connect(Command5, &QPushButton::clicked, this, &Frm1::onCommand5Click);
    connect(Command9, &QPushButton::clicked, this, &Frm1::onCommand9Click);
    connect(Command12, &QPushButton::clicked, this, &Frm1::onCommand12Click);
    connect(Command17, &QPushButton::clicked, this, &Frm1::onCommand17Click);
    connect(Command6, &QPushButton::clicked, this, &Frm1::onCommand6Click);
}

void Frm1::buildLinks()
{
    CmdHelp = new QPushButton(QStringLiteral("Help"), this);
    CmdHelp->setObjectName(QStringLiteral("CmdHelp"));
    CmdHelp->setToolTip(QStringLiteral("براي مشاهده اين قسمت بايد به اينترنت کانکت شويد"));
    CmdHelp->setCursor(Qt::PointingHandCursor);
    Twips::place(CmdHelp, 540, 6780, 1200, 360);
    connect(CmdHelp, &QPushButton::clicked, this, [this] {
        services().openUrl(m_context.vendorHost()
                           + QStringLiteral("/software/psychological-2/korvelind.html"));
    });

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setToolTip(QStringLiteral("جهت ورود به سايت کليک کنيد"));
    Picture1->setText(bannerText(m_context.vendorHost()));
    Picture1->setAlignment(Qt::AlignCenter);
    QFont bannerFont = Picture1->font();
    bannerFont.setBold(true);
    bannerFont.setPointSize(10);
    Picture1->setFont(bannerFont);
    Picture1->setCursor(Qt::PointingHandCursor);
    Twips::place(Picture1, 540, 6285, 2700, 420);
    // A label has no clicked signal, so its release is caught in eventFilter.
    Picture1->installEventFilter(this);

    SkinLabel21_10 = new SkinLabel(
        QStringLiteral("براي آگاهي از بروز رساني ها عضو کانال خبري ما شويد"), this);
    SkinLabel21_10->setObjectName(QStringLiteral("SkinLabel21(10)"));
    SkinLabel21_10->setAlignment(Qt::AlignCenter);
    Twips::place(SkinLabel21_10, 1860, 6780, 5520, 360);

    Cmandkanal = new QPushButton(QStringLiteral("عضويت در کانال"), this);
    Cmandkanal->setObjectName(QStringLiteral("Cmandkanal"));
    Twips::place(Cmandkanal, 5670, 6285, 1710, 420);
    connect(Cmandkanal, &QPushButton::clicked, this,
            [this] { services().openUrl(m_context.channelUrl()); });

    Command19 = new QPushButton(QStringLiteral("دانلود ليست نرم افزار "), this);
    Command19->setObjectName(QStringLiteral("Command19"));
    Twips::place(Command19, 3330, 6285, 2250, 420);
    connect(Command19, &QPushButton::clicked, this, [this] {
        services().openUrl(m_context.vendorHost() + QStringLiteral("/Soft/soft-list2.pdf"));
    });
}

Frm1* Frm1::showNew(AppContext& context)
{
    return loadAndShow(new Frm1(context));
}

Frm1* Frm1::loadAndShow(Frm1* window)
{
    // refuseSecondCopy has already asked the program to end. Silent keeps any close from asking to
    // leave, and deletion waits for the event loop.
    if (!window->formLoad()) {
        window->setExitMode(ExitMode::Silent);
        window->deleteLater();
        return nullptr;
    }
    window->show();
    return window;
}

bool Frm1::refuseSecondCopy(AppContext& context, QWidget* owner)
{
    SingleInstance* lock = context.instanceLock();
    // Without a lock, or with the lock granted, this is the only copy.
    if (!lock || lock->acquire())
        return false;
    context.services().messageBox(owner, QStringLiteral("برنامه در حال اجراست"),
                                  QStringLiteral("Warnnig"), DesktopServices::Icon::Information,
                                  DesktopServices::Buttons::Ok);
    context.services().endProgram(0);
    return true;
}

bool Frm1::formLoad()
{
    if (refuseSecondCopy(m_context, this))
        return false;
    // Shows the program title, a space, then major.minor.
    SkinLabel9->setText(QStringLiteral("%1 %2.%3").arg(AppContext::programTitle())
                            .arg(AppContext::versionMajor).arg(AppContext::versionMinor));
    Twips::move(this, 2340, 765);
    // Only a window that loaded asks to leave on close.
    setExitMode(ExitMode::AskToLeave);
    return true;
}

void Frm1::panelReset()
{
    // ifBuilt keeps this from building a panel just to hide it.
    for (QWidget* panel : {static_cast<QWidget*>(Frame6.ifBuilt()),
                           static_cast<QWidget*>(Frame10.ifBuilt()),
                           static_cast<QWidget*>(Frame8.ifBuilt()),
                           static_cast<QWidget*>(Frame9.ifBuilt())})
        if (panel)
            panel->hide();
}

bool Frm1::hasRegisteredSubjects() const
{
    // A store that cannot be read has none to offer, as an empty one.
    const Stored<bool> any = m_context.store().hasSubjects();
    // A failed read counts as no subjects, so Command2–4 do nothing.
    return !any.failed() && any.value;
}

// The next window is shown before this one closes. Silent mode stops closeEvent from offering the
// exit confirmation, and WA_DeleteOnClose then deletes this window.
void Frm1::handOver(QWidget* window)
{
    panelReset();
    window->show();
    setExitMode(ExitMode::Silent);
    close();
}

void Frm1::showHint(const QString& hint)
{
    SkinLabel2->setText(hint);
    SkinLabel2->show();
}

void Frm1::clearHint()
{
    SkinLabel2->clear();
    SkinLabel2->hide();
}

bool Frm1::eventFilter(QObject* watched, QEvent* event)
{
    // Only moves are handled. A move over a button keeps the hint, and a move over Frame7 itself
    // clears it.
    if (event->type() == QEvent::MouseMove) {
        if (auto* button = qobject_cast<QPushButton*>(watched)) {
            const QString hint = button->property("hint").toString();
            if (!hint.isEmpty())
                showHint(hint);
            return true; // handled here; the menu frame underneath must not clear it
        }
        if (watched == Frame7)
            clearHint();
    }
    // One release on the banner opens both the vendor site and the shop site.
    if (watched == Picture1 && event->type() == QEvent::MouseButtonRelease) {
        services().openUrl(m_context.vendorHost() + QStringLiteral("/"));
        services().openUrl(m_context.shopHost() + QStringLiteral("/"));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Frm1::mouseMoveEvent(QMouseEvent* event)
{
    // Moves over the window's background, outside the filtered widgets, empty the hint bar.
    clearHint();
    QWidget::mouseMoveEvent(event);
}

void Frm1::onCommand2Click()
{
    if (!hasRegisteredSubjects())
        return;
    panelReset();
    TestRun::start(m_context, this);
}

void Frm1::onCommand3Click()
{
    if (!hasRegisteredSubjects())
        return;
    // The key-setting window takes over, and this main window closes.
    handOver(new FrmkLID(m_context));
}

void Frm1::onCommand4Click()
{
    if (!hasRegisteredSubjects())
        return;
    handOver(new FrmCode(m_context));
}

void Frm1::onCommand5Click()
{
    panelReset();
    Calculator::start(services(), this);
}

void Frm1::onCommand9Click()
{
    panelReset();
    // Placed each time, since Frame8 is built on this first use and shown over the middle area.
    Twips::place(Frame8, 2520, 3015, 5010, 3135);
    Frame8->show();
    Frame8->raise();
}

void Frm1::onCommand12Click()
{
    panelReset();
    // Modal on the stack; runModal returns when the dialog is closed.
    About about(m_context, this);
    about.setWindowModality(Qt::ApplicationModal);
    about.runModal();
}

void Frm1::onCommand17Click()
{
    // Unlike the other menu actions, panels stay as they are while the update check runs.
    FrmUpdate update(m_context, this);
    update.runModal();
}

void Frm1::onCommand6Click()
{
    panelReset();
    // close() reaches closeEvent in AskToLeave mode, which moves the same confirmation window to
    // 5000, 1500.
    showExitConfirmation(5000, 4500);
    close();
}

void Frm1::showExitConfirmation(int left, int top)
{
    // QPointer turns null once the exitpro is deleted, so a fresh one is made then. Otherwise the
    // existing window is reused and moved.
    if (!m_exitWindow)
        m_exitWindow = new exitpro(m_context);
    m_exitWindow->show();
    Twips::move(m_exitWindow, left, top);
}

void Frm1::closeEvent(QCloseEvent* event)
{
    // The close is always accepted. Only in AskToLeave mode is the exit confirmation shown first.
    if (m_exitMode == ExitMode::AskToLeave) {
        panelReset();
        showExitConfirmation(5000, 1500);
    }
    event->accept();
}
