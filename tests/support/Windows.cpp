/*
 * Finds and closes the program's top-level windows through QApplication's list of them.
 */
#include "Windows.h"

#include <QApplication>
#include <QWidget>

QWidget* visibleWindow(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

void closeAllWindows()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // A main window closed silently does not ask to leave.
        if (widget->objectName() == QLatin1String("Frm1"))
            if (!widget->setProperty("exitMode", QStringLiteral("Silent")))
                qFatal("The main window has no exit mode to set");
        widget->close();
    }
    QApplication::processEvents();
    // Deferred deletions are sent explicitly, so windows that delete themselves when closed are
    // gone before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
