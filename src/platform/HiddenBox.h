#pragma once

class QLineEdit;
class QWidget;

// A text box that is never shown: it holds a bound field's value (a code, a name) for the
// window's own logic. Named by its control name for tests and screen readers.
QLineEdit* hiddenBox(QWidget* parent, const char* name);
