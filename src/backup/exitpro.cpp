#include "exitpro.h"

#include "AppContext.h"

#include <QCloseEvent>

exitpro::exitpro(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_context(context)
{
    setObjectName(QStringLiteral("exitpro"));
    setAttribute(Qt::WA_DeleteOnClose);
}

void exitpro::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_context.showMainWindow();
}
