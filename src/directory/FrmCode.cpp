#include "FrmCode.h"

#include "AppContext.h"

#include <QCloseEvent>

FrmCode::FrmCode(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_context(context)
{
    setObjectName(QStringLiteral("FrmCode"));
    setAttribute(Qt::WA_DeleteOnClose);
}

void FrmCode::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_context.showMainWindow();
}
