#pragma once

#include <QString>
#include <QStringList>

// The fixed texts of the scoring window and its printed results.
namespace ScoringTexts {
inline QString inputPrompt() { return QStringLiteral(" Enter Number "); }
inline QString inputTitle() { return QStringLiteral(" کد آزمودني را وارد کنيد"); }
inline QString noCode() { return QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد"); }
inline QString noSubject() { return QStringLiteral("فردي با اين مشخصات وجود ندارد"); }
inline QString errorTitle() { return QStringLiteral("خطا"); }
inline QString missingItems() { return QStringLiteral("شما به سوالات زير پاسخ نداده ايد و تا به تمام سوالات پاسخ ندهيد نمي توانيد نمره گذاري را انجام دهيد"); }
// The refusal to print when the subject frame and the scores are of different subjects (a
// selection that ended early leaves the old scores beside a new subject).
inline QString mixedSubjects() { return QStringLiteral("اطلاعات نمايش داده شده مربوط به آزمودني نمره گذاري شده نيست. ابتدا روي انتخاب آزمودني کليک کرده و کد آزمودني را دوباره وارد کنيد"); }
// A subject or its answers that could not be read (not: that are not stored): the first line
// of the message.
inline QString subjectNotRead() { return QStringLiteral("اطلاعات آزمودني خوانده نشد"); }
// A refused write of the scores: the first line of the message.
inline QString scoresNotStored() { return QStringLiteral("نمره ها ذخيره نشد"); }
inline QString scoredNotice() { return QStringLiteral("اطلاعات با موفقيت محاسبه و ذخيره شد"); }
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
inline QString chooseSubjectButton() { return QStringLiteral("انتخاب آزمودني"); }
inline QString printChosenButton() { return QStringLiteral("پرينت آزمودني انتخاب شده"); }
inline QString printAllButton() { return QStringLiteral("پرينت کل  آزمودني ها "); }
inline QString showHelpButton() { return QStringLiteral("مشاهده راهنما"); }
inline QString downloadManualButton() { return QStringLiteral("دانلود فايل"); }
inline QString downloadVideoButton() { return QStringLiteral("دانلود فيلم آموزش نرم افزار"); }
inline QString exitButton() { return QStringLiteral(" خروج"); }
inline QString helpExitButton() { return QStringLiteral("خروج"); }
// The score chart under the sheet: its title, and the one-line note of what it shows.
inline QString profileTitle() { return QStringLiteral("نيمرخ نمره هاي آزمودني در شش خرده مقياس"); }
inline QString profileNote() { return QStringLiteral("درصد و علامت هر نوار جاي نمره در دامنه خرده مقياس است: کمترين نمره ممکن 0% و بيشترين 100%"); }
// The help panel, line by line.
inline QStringList helpLines()
{
    return {
        QStringLiteral("در اين قسمت از نرم افزار ابتدا روي انتخاب آزمودني "),
        QStringLiteral("کليک کرده سپس کد آزمودني را وارد کنيد و دکمه "),
        QStringLiteral("اينتر را فشار دهيد نتيجه آزمون نمايش داده و ذخيره "),
        QStringLiteral("خواهد شد در صورتيکه تمايل داريد نتيجه آزمون را "),
        QStringLiteral("پرينت بگيريد روي دکمه پرينت آزمودني انتخاب شده "),
        QStringLiteral("کليک کنيد و در صورتيکه تمايل به پرينت نتيجه آزمون "),
        QStringLiteral("کل آزمودنيها را داريد روي دکمه پرينت کل آزمودنيها کليک کنيد"),
    };
}
} // namespace ScoringTexts
