/*
 * Gives skinned windows their load-time behaviour: dressing in a theme, which is handed to Theme,
 * and an event filter that turns Esc into a click on a chosen button.
 */
#include "SkinnedWindow.h"

#include "Theme.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>

namespace SkinnedWindow {

namespace {

// Watches the window's key presses, those its controls pass on included.
class EscapePresses : public QObject
{
public:
    EscapePresses(QWidget* window, QAbstractButton* button)
        : QObject(window)
        , m_button(button)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress
            || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return QObject::eventFilter(watched, event);
        // The QPointer becomes null if the button is deleted first, so a button that is gone is
        // simply skipped.
        if (m_button && m_button->isVisible())
            m_button->click();
        return true;
    }

private:
    QPointer<QAbstractButton> m_button;
};

} // namespace

int dress(Skin& skin, QWidget* window, int theme, const QString& programFolder)
{
    return Theme::applyOnLoad(skin, window, theme, programFolder);
}

void escapePresses(QWidget* window, QAbstractButton* button)
{
    new EscapePresses(window, button);
}

} // namespace SkinnedWindow
