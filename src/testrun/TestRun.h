#pragma once

class AppContext;
class QWidget;

namespace TestRun {
// Asks for a subject code and runs the test window modally over the owner.
void start(AppContext& context, QWidget* owner);
} // namespace TestRun
