#pragma once

#include <QString>

class DesktopServices;
class QWidget;

// A short confirmation or complaint: a modal OK-only box titled "پيام" that closes itself
// after delayMs unless confirmed first. Returns when the box has closed.
void Notice(DesktopServices& services, QWidget* owner, const QString& text, int delayMs = 1000);
