#pragma once

#include <QString>

class DesktopServices;
class QWidget;

namespace Calculator {
// The first of the usual desktop calculators found on the PATH, or empty text.
QString findProgram();
// Starts the desktop's calculator without waiting; a clear message when there is none.
void start(DesktopServices& services, QWidget* owner);
} // namespace Calculator
