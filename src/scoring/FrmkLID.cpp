#include "FrmkLID.h"

#include "AppContext.h"

#include <QCloseEvent>

FrmkLID::FrmkLID(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_context(context)
{
    setObjectName(QStringLiteral("FrmkLID"));
    setAttribute(Qt::WA_DeleteOnClose);
}

void FrmkLID::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_context.showMainWindow();
}
