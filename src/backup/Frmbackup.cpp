#include "Frmbackup.h"

#include "AppContext.h"
#include "DesktopServices.h"

#include <QCloseEvent>

Frmbackup::Frmbackup(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_context(context)
{
    setObjectName(QStringLiteral("Frmbackup"));
    setAttribute(Qt::WA_DeleteOnClose);
}

void Frmbackup::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_context.services().endProgram(0);
}
