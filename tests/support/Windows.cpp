#include "Windows.h"

#include <QApplication>
#include <QLineEdit>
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
        // The main window's exit flag "1" closes it without asking to leave.
        if (widget->objectName() == QLatin1String("Frm1"))
            if (auto* exitFlag = widget->findChild<QLineEdit*>(QStringLiteral("Text3")))
                exitFlag->setText(QStringLiteral("1"));
        widget->close();
    }
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
