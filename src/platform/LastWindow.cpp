#include "LastWindow.h"

#include "DesktopServices.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace LastWindow {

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
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Checked once the closing window's handlers have run and shown what comes next.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, [&services] {
        QTimer::singleShot(0, qApp, [&services] {
            if (!anyShown())
                services.endProgram(0);
        });
    });
}

} // namespace LastWindow
