#pragma once

#include <QString>

// The test window's own texts for a database that refuses or cannot give the answers.
namespace TestRunTexts {
// What was not done, the first line of the failure report.
inline QString answersNotStored() { return QStringLiteral("پاسخ ها و مشخصات آزمودني ذخيره نشد."); }
// What was not done when the subject's answers cannot be read at the start.
inline QString testNotStarted() { return QStringLiteral("اجراي تست آغاز نشد."); }
// The subject's rows are gone (deleted meanwhile, on this or another seat of a shared
// database): nothing more of the test can be stored.
inline QString subjectGone() { return QStringLiteral("اين آزمودني ديگر در پايگاه داده نيست (در اين فاصله حذف شده است) و پاسخ هاي او ذخيره نمي شود.\nپنجره را ببنديد و در صورت نياز آزمودني را دوباره ثبت کنيد."); }
// The choice after the report, when the window is being left.
inline QString retryOrLeave() { return QStringLiteral("براي اين که دوباره امتحان شود «بله» را بزنيد.\nبا «خير» پنجره بسته مي شود: آنچه تا اينجا ذخيره شده مي ماند و پاسخ هاي ذخيره نشده از دست مي رود."); }
} // namespace TestRunTexts
