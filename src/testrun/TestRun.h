#pragma once

#include <memory>

class AppContext;
class FrmTest;
class QWidget;

namespace TestRun {

// Asks for a subject code and runs the test window modally over the owner.
void start(AppContext& context, QWidget* owner);

// The steps before the window is shown: creates and loads the test window, asks for the code
// and hands the window that subject's answers and particulars. Returns nullptr, after the
// notice owned by `owner`, when no code was given or no subject has it (or, after a message,
// when the store cannot be read).
std::unique_ptr<FrmTest> open(AppContext& context, QWidget* owner);

} // namespace TestRun
