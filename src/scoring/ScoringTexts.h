#pragma once

#include <QString>

// The fixed texts of the scoring window and its printed results.
namespace ScoringTexts {
inline QString inputPrompt() { return QStringLiteral(" Enter Number "); }
inline QString inputTitle() { return QStringLiteral(" کد آزمودني را وارد کنيد"); }
inline QString noCode() { return QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد"); }
inline QString noSubject() { return QStringLiteral("فردي با اين مشخصات وجود ندارد"); }
inline QString errorTitle() { return QStringLiteral("خطا"); }
inline QString missingItems() { return QStringLiteral("شما به سوالات زير پاسخ نداده ايد و تا به تمام سوالات پاسخ ندهيد نمي توانيد نمره گذاري را انجام دهيد"); }
inline QString scoredNotice() { return QStringLiteral("اطلاعات با موفقيت محاسبه و ذخيره شد"); }
inline QString captionEshgh() { return QStringLiteral("عشق باوري"); }
inline QString captionTajrobeh() { return QStringLiteral("تجربه محوري"); }
inline QString captionEedealnegari() { return QStringLiteral("ايده آل نگري"); }
inline QString captionMotazad() { return QStringLiteral("متضاد جويي"); }
inline QString captionAsanbini() { return QStringLiteral("آسان بيني"); }
inline QString captionKhoshbavari() { return QStringLiteral("خوش باوري"); }
inline QString tableTitle() { return QStringLiteral("گزارش نتيجه تست  مقياس نگرشهاي مربوط به انتخاب همسر"); }
inline QString addressCaption() { return QStringLiteral(":آدرس"); }
inline QString headRow() { return QStringLiteral("رديف"); }
inline QString headCode() { return QStringLiteral("کد"); }
inline QString headGroup() { return QStringLiteral("گروه"); }
inline QString headAge() { return QStringLiteral("سن"); }
inline QString headSex() { return QStringLiteral("جنس"); }
inline QString headMarital() { return QStringLiteral("تاهل"); }
inline QString headEducation() { return QStringLiteral("تحصيلات"); }
inline QString sheetTitle() { return QStringLiteral("مقياس نگرشهاي مربوط به انتخاب همسر"); }
inline QString sheetAddress() { return QStringLiteral("آدرس"); }
inline QString printFirst() { return QStringLiteral("ابتدا روي انتخاب آزمودني کليک کرده سپس کد آزمودني را وارد کنيد بعد روي پرينت کليک کنيد "); }
inline QString windowCaption() { return QStringLiteral("کليد گذاري"); }
inline QString capCode() { return QStringLiteral(" :کد"); }
inline QString capFName() { return QStringLiteral(" :نام"); }
inline QString capLName() { return QStringLiteral(" :نام خانوادگي"); }
inline QString capSex() { return QStringLiteral(" :جنس"); }
inline QString capAge() { return QStringLiteral(" :سن"); }
inline QString capMarital() { return QStringLiteral(" :وضعيت تاهل"); }
inline QString capEducation() { return QStringLiteral(" :ميزان تحصيلات"); }
inline QString capDate() { return QStringLiteral(" :تاريخ"); }
inline QString capTime() { return QStringLiteral(" :ساعت"); }
inline QString command1() { return QStringLiteral("انتخاب آزمودني"); }
inline QString command6() { return QStringLiteral("پرينت آزمودني انتخاب شده"); }
inline QString command3() { return QStringLiteral("پرينت کل  آزمودني ها "); }
inline QString command2() { return QStringLiteral("مشاهده راهنما"); }
inline QString command5() { return QStringLiteral("دانلود فايل"); }
inline QString command8() { return QStringLiteral("دانلود فيلم آموزش نرم افزار"); }
inline QString command4() { return QStringLiteral(" خروج"); }
inline QString command7() { return QStringLiteral("خروج"); }
inline QString help1() { return QStringLiteral("در اين قسمت از نرم افزار ابتدا روي انتخاب آزمودني "); }
inline QString help2() { return QStringLiteral("کليک کرده سپس کد آزمودني را وارد کنيد و دکمه "); }
inline QString help3() { return QStringLiteral("اينتر را فشار دهيد نتيجه آزمون نمايش داده و ذخيره "); }
inline QString help4() { return QStringLiteral("خواهد شد در صورتيکه تمايل داريد نتيجه آزمون را "); }
inline QString help5() { return QStringLiteral("پرينت بگيريد روي دکمه پرينت آزمودني انتخاب شده "); }
inline QString help6() { return QStringLiteral("کليک کنيد و در صورتيکه تمايل به پرينت نتيجه آزمون "); }
inline QString help7() { return QStringLiteral("کل آزمودنيها را داريد روي دکمه پرينت کل آزمودنيها کليک کنيد"); }
inline QString manualPath() { return QStringLiteral("/Soft/Korvelind/Korvelind2.pdf"); }
} // namespace ScoringTexts
