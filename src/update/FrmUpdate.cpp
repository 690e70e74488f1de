#include "FrmUpdate.h"

#include "AppContext.h"

FrmUpdate::FrmUpdate(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("FrmUpdate"));
}

int FrmUpdate::runModal()
{
    return exec();
}
