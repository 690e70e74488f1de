#pragma once

#include <QString>

// The fixed texts of the subject directory, exactly as the program shows them.
namespace FrmCodeTexts {
// The window's caption.
inline QString caption() { return QStringLiteral("کد آزمودني"); }
// Caption over the grid.
inline QString gridCaption() { return QStringLiteral("مشخصات آزمودني"); }
// Grid column headings, right to left.
inline QString columnCode() { return QStringLiteral("کد"); }
inline QString columnFName() { return QStringLiteral("نام"); }
inline QString columnLName() { return QStringLiteral("نام خانوادگي"); }
inline QString columnGroup() { return QStringLiteral("گروه"); }
// Captions of the three filter boxes.
inline QString labelFName() { return QStringLiteral(" :نام "); }
inline QString labelLName() { return QStringLiteral(" :نام خانوادگي"); }
inline QString labelGroup() { return QStringLiteral(" :گروه"); }
// The delete panel.
inline QString deleteFrame() { return QStringLiteral("حذف کردن آزمودني"); }
inline QString deletePrompt() { return QStringLiteral("کد آزمودني را وارد کنيد"); }
inline QString deleteButton() { return QStringLiteral("حذف "); }
inline QString printButton() { return QStringLiteral("پرينت بر اساس گروه"); }
inline QString exitButton() { return QStringLiteral("خروج"); }
// The export of the listed subjects to a CSV file.
inline QString exportButton() { return QStringLiteral("خروجي CSV"); }
inline QString csvFilter() { return QStringLiteral("فایل‌های CSV (*.csv)"); }
// Notices and questions of the delete and print actions.
inline QString noCode() { return QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد"); }
inline QString unknownCode() { return QStringLiteral("فردي با اين کد وجود ندارد"); }
inline QString confirmDelete() { return QStringLiteral("آيا براي حذف کردن مطمئن هستيد؟"); }
// The line under the delete question naming whom it deletes: code %1, first name %2, last
// name %3.
inline QString deletedSubjectLine() { return QStringLiteral("کد آزمودني %1، %2 %3"); }
inline QString deleted() { return QStringLiteral("حذف با موفقيت انجام گرفت"); }
inline QString errorTitle() { return QStringLiteral("Error"); }
// Why a subject was not deleted: the first line of the message.
inline QString notDeleted() { return QStringLiteral("آزمودني حذف نشد و چيزي از اطلاعات پاک نشد."); }
// A subject deleted whose answer row was missing (its code at %1).
inline QString noAnswerRow() { return QStringLiteral("مشخصات آزمودني با کد «%1» حذف شد، اما رديف پاسخ هاي او در پايگاه داده نبود.\nاطلاعات اين آزمودني ناقص بود؛ چيز ديگري پاک نشد."); }
// The first line when the code could not be looked up at all.
inline QString lookUpFailed() { return QStringLiteral("جستجوي کد آزمودني انجام نشد."); }
inline QString noGroup() { return QStringLiteral("شما بايد گروه آزمودني مورد نظر را انتخاب كنيد"); }
// After the export: how many subjects were written; or why the file could not be written
// (the file, then the system's reason).
inline QString exported() { return QStringLiteral("%1 آزمودنی در فایل CSV نوشته شد"); }
inline QString exportFailed() { return QStringLiteral("فایل CSV نوشته نشد و چیزی از آن بر جا نماند:\n%1\n(%2)"); }
} // namespace FrmCodeTexts
