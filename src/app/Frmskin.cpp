#include "Frmskin.h"

#include "AppContext.h"

#include <QCloseEvent>

Frmskin::Frmskin(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_context(context)
{
    setObjectName(QStringLiteral("Frmskin"));
    setAttribute(Qt::WA_DeleteOnClose);
}

void Frmskin::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_context.showMainWindow();
}
