#pragma once

#include <QString>

class QWidget;

// The visible top-level window with this objectName, or nullptr.
QWidget* visibleWindow(const QString& name);
// Closes every top-level window (a main window silently, as at a hand-over) and lets
// the deferred deletions run, so the next test starts with no window open.
void closeAllWindows();
