/*
 * A panel on the main window that lists one button per theme caption, with an exit button below
 * them. Clicking a theme stores its number through the store. On success it opens the Frmskin
 * confirmation and closes the main window. On failure it keeps the main window and shows why.
 */
#include "ThemeListPanel.h"

#include "AppContext.h"
#include "DesktopServices.h"
#include "Frm1.h"
#include "Frmskin.h"
#include "SettingsTexts.h"
#include "Store.h"
#include "Twips.h"

#include <QPushButton>

namespace {

// These are the units Twips::place takes. Each button sits 600 below the one before, leaving 105
// between a 495-high button and the next. The exit button takes the next slot, at 150 + 11 × 600 =
// 6750, so it ends at 7245, inside the panel's 7575.
constexpr int buttonLeft = 150;
constexpr int buttonWidth = 2295;
constexpr int buttonHeight = 495;
constexpr int firstTop = 150;
constexpr int pitch = 600;
// The theme buttons' object names, top to bottom: themes 1 to 11.
const char* const themeButtonNames[] = {"Command45", "Command44", "Command43", "Command42",
                                        "Command50", "Command49", "Command48", "Command47",
                                        "Command41", "Command52", "Command53"};

} // namespace

ThemeListPanel::ThemeListPanel(Frm1& main)
    : QFrame(&main)
    , m_main(main)
{
    setObjectName(QStringLiteral("Frame6"));
    setFrameShape(QFrame::StyledPanel);
    setLayoutDirection(Qt::RightToLeft);
    Twips::place(this, 3420, 480, 2595, 7575);

    int top = firstTop;
    const QStringList& captions = SettingsTexts::themeCaptions();
    // Captions and object names pair up by index, and the assignments below read positions 0 to
    // 10, so they need eleven captions.
    for (int index = 0; index < captions.size(); ++index) {
        auto* button = new QPushButton(captions.at(index), this);
        button->setObjectName(QLatin1String(themeButtonNames[index]));
        button->setCursor(Qt::PointingHandCursor);
        Twips::place(button, buttonLeft, top, buttonWidth, buttonHeight);
        top += pitch;
        // Theme numbers start at 1. For example, the first button, Command45, stores theme 1.
        const int number = index + 1; // the theme the button stores
        connect(button, &QPushButton::clicked, this, [this, number] { chooseTheme(number); });
        m_themeButtons.append(button);
    }
    Command45 = m_themeButtons.at(0);
    Command44 = m_themeButtons.at(1);
    Command43 = m_themeButtons.at(2);
    Command42 = m_themeButtons.at(3);
    Command50 = m_themeButtons.at(4);
    Command49 = m_themeButtons.at(5);
    Command48 = m_themeButtons.at(6);
    Command47 = m_themeButtons.at(7);
    Command41 = m_themeButtons.at(8);
    Command52 = m_themeButtons.at(9);
    Command53 = m_themeButtons.at(10);

    Command46 = new QPushButton(SettingsTexts::themeListExitButton(), this);
    Command46->setObjectName(QStringLiteral("Command46"));
    Command46->setCursor(Qt::PointingHandCursor);
    Twips::place(Command46, buttonLeft, top, buttonWidth, buttonHeight);
    // Exit only hides the panel; nothing is stored.
    connect(Command46, &QPushButton::clicked, this, &QWidget::hide);
}

void ThemeListPanel::showAtPlace()
{
    // The panel is placed again before it is shown, so it always opens at the same spot.
    Twips::place(this, 3420, 480, 2595, 7575);
    show();
    raise();
}

void ThemeListPanel::chooseTheme(int number)
{
    // The main window is about to close because the confirmation takes over.
    m_main.setExitMode(Frm1::ExitMode::Silent);
    if (const StoreError error = m_main.context().store().saveTheme(number); error.failed()) {
        // Nothing changed: stay in the main window and say why.
        m_main.setExitMode(Frm1::ExitMode::AskToLeave);
        m_main.services().messageBox(&m_main, error.report(SettingsTexts::themeNotStored()),
                                     AppContext::programTitle(), DesktopServices::Icon::Critical,
                                     DesktopServices::Buttons::Ok);
        return;
    }
    auto* confirmation = new Frmskin(m_main.context());
    confirmation->show();
    confirmation->activateWindow(); // so that Esc reaches it
    // The main window closes only after the confirmation is on screen and active.
    m_main.close();
}
