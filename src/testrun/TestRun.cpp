#include "TestRun.h"

#include "AppContext.h"
#include "AsciiDigits.h"
#include "DesktopServices.h"
#include "FrmTest.h"
#include "Notice.h"
#include "BoundRecordView.h"

namespace TestRun {

std::unique_ptr<FrmTest> open(AppContext& context, QWidget* owner)
{
    auto window = std::make_unique<FrmTest>(context, owner);
    window->Adodc2->reread();
    window->Adodc3->reread();

    // Codes are stored in ASCII digits without surrounding blanks and looked up the same way.
    const QString code = asciiDigits(context.services().inputBox(
                                         owner, QStringLiteral(" Plese Insert Code "),
                                         QStringLiteral("Enter Code "), QString()))
                             .trimmed();
    if (code.isEmpty()) {
        Notice(context.services(), owner, QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد"));
        return nullptr;
    }
    // The code is compared exactly as typed, as a bound value: an apostrophe is an ordinary
    // character and matches only a subject whose code has it.
    window->Adodc2->setFilter(QStringLiteral("Code"), code);
    if (window->Adodc2->isEmpty()) {
        Notice(context.services(), owner, QStringLiteral("فردي با اين مشخصات وجود ندارد"));
        return nullptr;
    }
    window->Adodc3->setFilter(QStringLiteral("Code"), code);
    return window;
}

void start(AppContext& context, QWidget* owner)
{
    if (std::unique_ptr<FrmTest> window = open(context, owner))
        window->exec();
}

} // namespace TestRun
