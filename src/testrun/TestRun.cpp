#include "TestRun.h"

#include "AppContext.h"
#include "DesktopServices.h"
#include "FrmTest.h"
#include "Notice.h"
#include "Store.h"
#include "SubjectCode.h"
#include "TestRunTexts.h"

namespace TestRun {

std::unique_ptr<FrmTest> open(AppContext& context, QWidget* owner)
{
    auto window = std::make_unique<FrmTest>(context, owner);

    // Codes are stored in ASCII digits without surrounding blanks and looked up the same way;
    // an apostrophe is an ordinary character of a code.
    const QString code = SubjectCodeText(context.services().inputBox(
        owner, QStringLiteral(" Plese Insert Code "), QStringLiteral("Enter Code "), QString()));
    if (code.isEmpty()) {
        Notice(context.services(), owner, QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد"));
        return nullptr;
    }
    // The subject is found by its answer row, which the test fills.
    const Stored<Answers> answers = context.store().answers(code);
    if (answers.error.kind == StoreError::Kind::NotFound) {
        Notice(context.services(), owner, QStringLiteral("فردي با اين مشخصات وجود ندارد"));
        return nullptr;
    }
    if (answers.failed()) {
        context.services().messageBox(owner, answers.error.report(TestRunTexts::testNotStarted()),
                                      AppContext::programTitle(),
                                      DesktopServices::Icon::Critical,
                                      DesktopServices::Buttons::Ok);
        return nullptr;
    }
    const Stored<Subject> particulars = context.store().subject(code);
    window->takeSubject(code, answers.value,
                        particulars.failed() ? std::nullopt
                                             : std::optional<Subject>(particulars.value));
    return window;
}

void start(AppContext& context, QWidget* owner)
{
    if (std::unique_ptr<FrmTest> window = open(context, owner))
        window->exec();
}

} // namespace TestRun
