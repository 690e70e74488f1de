#include "SettingsMenuPanel.h"

#include "AppContext.h"
#include "ClinicPanel.h"
#include "DesktopServices.h"
#include "Frm1.h"
#include "QuestionEditorPanel.h"
#include "SettingsTexts.h"
#include "SharedDatabasePanel.h"
#include "SharedDatabasePanelTexts.h"
#include "Store.h"
#include "ThemeListPanel.h"
#include "Twips.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

QPushButton* menuButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setCursor(Qt::PointingHandCursor);
    Twips::place(button, left, top, 2250, 495);
    return button;
}

QCheckBox* switchBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setLayoutDirection(Qt::RightToLeft);
    box->setFont(QFont(QStringLiteral("B Nazanin"), 12, QFont::Bold));
    // The skins make check boxes transparent, which also blanks the indicator's box; keep the
    // box drawn so the switch's state can be seen.
    box->setStyleSheet(QStringLiteral("QCheckBox { background: none; }"));
    box->setAccessibleName(caption);
    return box;
}

} // namespace

SettingsMenuPanel::SettingsMenuPanel(Frm1& main)
    : QFrame(&main)
    , m_main(main)
{
    setObjectName(QStringLiteral("Frame8"));
    setFrameShape(QFrame::StyledPanel);
    setLayoutDirection(Qt::RightToLeft);
    Twips::place(this, 2520, 3015, 5010, 3135);

    // Two buttons a row, the first of each row on the right.
    Command68 = menuButton(this, "Command68", SettingsTexts::changeThemeButton(), 2580, 180);
    Command67 = menuButton(this, "Command67", SettingsTexts::clinicNameButton(), 180, 180);
    Command66 = menuButton(this, "Command66", SettingsTexts::editQuestionsButton(), 2580, 780);
    Command65 = menuButton(this, "Command65", SettingsTexts::chooseLogoButton(), 180, 780);

    SkinLabel21_8 = new SkinLabel(SettingsTexts::logoDisplayCaption(), this);
    SkinLabel21_8->setObjectName(QStringLiteral("SkinLabel21(8)"));
    SkinLabel21_8->setAlignment(Qt::AlignCenter);
    Twips::place(SkinLabel21_8, 180, 1410, 4650, 375);

    Check1 = switchBox(this, "Check1", SettingsTexts::showLogoBox());
    Check1->setAccessibleDescription(SettingsTexts::logoDisplayCaption());
    Twips::place(Check1, 1080, 1740, 3000, 345);
    SkinLabel21_8->setBuddy(Check1);
    Check2 = switchBox(this, "Check2", SettingsTexts::printChartBox());
    Twips::place(Check2, 180, 2100, 3900, 345); // its right edge on Check1's

    Command69 = menuButton(this, "Command69", SettingsTexts::menuExitButton(), 180, 2460);
    Command70 = menuButton(this, "Command70", SharedDatabasePanelTexts::menuButton(), 2580, 2460);
    connect(Command70, &QPushButton::clicked, this, [this] {
        auto* page = new SharedDatabasePanel(m_main.context(), &m_main);
        page->setAttribute(Qt::WA_DeleteOnClose);
        page->show();
    });

    // The logo switch shows what is stored when the menu is made (off when it cannot be read).
    showStored(Check1, main.context().store().clinicSettings().value.showLogo);

    connect(Command68, &QPushButton::clicked, this, &SettingsMenuPanel::onCommand68Click);
    connect(Command67, &QPushButton::clicked, this, &SettingsMenuPanel::onCommand67Click);
    connect(Command66, &QPushButton::clicked, this, &SettingsMenuPanel::onCommand66Click);
    connect(Command65, &QPushButton::clicked, this, &SettingsMenuPanel::onCommand65Click);
    // Any change the user makes is stored: a click, the space bar or a screen reader's toggle
    // (which does not click). The state put back after a refused store is not stored.
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showingStored)
            onCheck1Toggled(on);
    });
    connect(Check2, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showingStored)
            onCheck2Toggled(on);
    });
    connect(Command69, &QPushButton::clicked, this, [this] { m_main.panelReset(); });
}

void SettingsMenuPanel::showEvent(QShowEvent* event)
{
    // The chart switch is read afresh each time the menu is shown (on when it cannot be read,
    // as the sheet prints it then).
    showStored(Check2, m_main.context().store().clinicSettings().value.showChart);
    QFrame::showEvent(event);
}

void SettingsMenuPanel::showStored(QCheckBox* box, bool on)
{
    m_showingStored = true;
    box->setChecked(on);
    m_showingStored = false;
}

void SettingsMenuPanel::refused(QCheckBox* box, bool ClinicSettings::*stored,
                                const StoreError& error, const QString& notStored)
{
    // The switch must show what is stored: put the box back and say why.
    showStored(box, m_main.context().store().clinicSettings().value.*stored);
    m_main.services().messageBox(&m_main, error.report(notStored), AppContext::programTitle(),
                                 DesktopServices::Icon::Critical, DesktopServices::Buttons::Ok);
}

void SettingsMenuPanel::onCheck1Toggled(bool on)
{
    if (const StoreError error = m_main.context().store().saveLogoSwitch(on); error.failed())
        refused(Check1, &ClinicSettings::showLogo, error, SettingsTexts::logoDisplayNotStored());
}

void SettingsMenuPanel::onCheck2Toggled(bool on)
{
    if (const StoreError error = m_main.context().store().saveChartSwitch(on); error.failed())
        refused(Check2, &ClinicSettings::showChart, error, SettingsTexts::chartSwitchNotStored());
}

void SettingsMenuPanel::showAtPlace()
{
    Twips::place(this, 2520, 3015, 5010, 3135);
    show();
    raise();
}

void SettingsMenuPanel::onCommand68Click()
{
    m_main.panelReset();
    showAtPlace();
    m_main.Frame6->showAtPlace();
}

void SettingsMenuPanel::onCommand67Click()
{
    m_main.panelReset();
    showAtPlace();
    m_main.Frame9->showAtPlace();
}

void SettingsMenuPanel::onCommand66Click()
{
    m_main.Frame1->open();
}

void SettingsMenuPanel::onCommand65Click()
{
    DesktopServices& services = m_main.services();
    const QString path = m_main.context().programPath(QStringLiteral("Emblavor"));
    if (services.startProgram(path, {}, DesktopServices::WindowState::Normal))
        return;
    services.messageBox(&m_main,
                        SettingsTexts::logoToolNotStarted().arg(path),
                        AppContext::programTitle(), DesktopServices::Icon::Warning,
                        DesktopServices::Buttons::Ok);
}
