/*
 * Installs an application-wide event filter. When a window closes or hides, it checks on the next
 * pass of the event loop whether any top-level window is still visible. If none is, it ends the
 * program through the desktop services.
 */
#include "LastWindow.h"

#include "DesktopServices.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace LastWindow {

namespace {

// Looks again, once the handlers that close or hide a window have run (and shown whatever
// comes next), whether any window is left.
class Watcher : public QObject
{
public:
    Watcher(DesktopServices& services, QObject* parent) : QObject(parent), m_services(services) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Close || event->type() == QEvent::Hide)
            && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()
            && !m_checkPending) {
            m_checkPending = true;
            // The zero delay lets the close and hide handlers finish first. m_checkPending merges
            // several events into one check.
            QTimer::singleShot(0, this, [this] {
                m_checkPending = false;
                if (!anyShown())
                    m_services.endProgram(0);
            });
        }
        // Only observes: the event always goes on to its window.
        return false;
    }

private:
    DesktopServices& m_services;
    bool m_checkPending = false;
};

} // namespace

bool anyShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows)
        if (window->isVisible() && window->windowType() != Qt::ToolTip
            && window->windowType() != Qt::Popup)
            return true;
    return false;
}

void endProgramWhenNoneShown(DesktopServices& services)
{
    // Qt's own quit is switched off, so only this check ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(new Watcher(services, qApp));
}

} // namespace LastWindow
