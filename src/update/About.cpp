#include "About.h"

#include "AppContext.h"

About::About(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("About"));
}

int About::runModal()
{
    return exec();
}
