/*
 * Hands the notice to the desktop services, which show it.
 */
#include "Notice.h"

#include "DesktopServices.h"

void Notice(DesktopServices& services, QWidget* owner, const QString& text, int delayMs)
{
    services.notice(owner, text, delayMs);
}
