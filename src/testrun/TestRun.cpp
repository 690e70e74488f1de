#include "TestRun.h"

namespace TestRun {
void start(AppContext&, QWidget*) {}
} // namespace TestRun
