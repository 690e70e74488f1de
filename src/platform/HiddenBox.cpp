/*
 * Creates a hidden line edit whose object name and accessible name are both the given name.
 */
#include "HiddenBox.h"

#include <QLineEdit>

QLineEdit* hiddenBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(QLatin1String(name));
    box->hide();
    return box;
}
