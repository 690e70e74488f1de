/*
 * Finds a desktop calculator by trying a fixed list of program names on the PATH in order and
 * starts the first one found without waiting, minimized with focus. When none is found or the
 * start fails, an information box says so instead.
 */
#include "Calculator.h"

#include "DesktopServices.h"

#include <QStandardPaths>
#include <QStringList>

namespace Calculator {

QString findProgram()
{
    const QStringList candidates = {"gnome-calculator", "kcalc",   "galculator", "mate-calc",
                                    "qalculate-gtk",    "qalculate-qt", "xcalc"};
    // The list's order decides which calculator wins when several are installed.
    for (const QString& name : candidates) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

void start(DesktopServices& services, QWidget* owner)
{
    const QString program = findProgram();
    if (program.isEmpty()
        || !services.startProgram(program, {}, DesktopServices::WindowState::MinimizedWithFocus))
        services.messageBox(owner, QStringLiteral("ماشين حساب در اين سيستم پيدا نشد"),
                            QStringLiteral("Korvelind"), DesktopServices::Icon::Information,
                            DesktopServices::Buttons::Ok);
}

} // namespace Calculator
