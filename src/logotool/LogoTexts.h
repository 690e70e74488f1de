#pragma once

#include <QString>

// The fixed texts of the logo tool, as the clinic staff know them.
namespace LogoTexts {
inline QString selectLogoCaption() { return QStringLiteral("انتخاب آرم"); }
inline QString storeCaption() { return QStringLiteral("ذخيره"); }
inline QString exitCaption() { return QStringLiteral("خروج"); }
inline QString label1Caption() { return QStringLiteral("Store and Retrieve Picture"); }
inline QString retrieveCaption() { return QStringLiteral("Retrieve from database"); }
inline QString nothingStored() { return QStringLiteral("آرم ذخيره نشد"); }
inline QString clearCaption() { return QStringLiteral("Clear Image"); }
// The four classic picture types, and PNG, which most logos come as today.
inline QString pictureFilter() { return QStringLiteral("Pictures (*.bmp;*.ico;*.jpg;*.gif;*.png)|*.bmp;*.ico;*.jpg;*.gif;*.png|"); }
inline QString choosePicture() { return QStringLiteral("يک تصوير انتخاب کنيد"); }
inline QString logoStored() { return QStringLiteral("آرم با موفقيت ذخيره شد"); }
// What went wrong with the logo file: the first lines of a message, the file at %1.
inline QString fileBusy() { return QStringLiteral("فایل آرم اکنون در دست برنامه دیگری است و چیزی در آن تغییر نکرد:\n%1\nچند لحظه بعد دوباره دکمه ذخیره را بزنید؛ اگر باز هم نشد، برنامه اصلی را ببندید و دوباره امتحان کنید."); }
inline QString fileNotCreated() { return QStringLiteral("فایل آرم ساخته نشد:\n%1\nاجازه نوشتن در پوشه برنامه و فضای خالی دیسک را بررسی کنید و دوباره امتحان کنید."); }
inline QString fileUnusable() { return QStringLiteral("فایل آرم قابل استفاده نیست و دست‌نخورده ماند:\n%1\nاین فایل را از پوشه برنامه بیرون ببرید تا برنامه فایل آرم تازه‌ای بسازد، سپس دوباره امتحان کنید."); }
inline QString logoNotStored() { return QStringLiteral("آرم در فایل ذخیره نشد و چیزی در آن تغییر نکرد:\n%1"); }
inline QString logoNotRead() { return QStringLiteral("فایل آرم خوانده نشد:\n%1"); }
// Why an existing file cannot serve as the logo file (the technical line of the message).
inline QString notADatabase() { return QStringLiteral("این فایل پایگاه داده نیست"); }
inline QString tableMissing() { return QStringLiteral("جدول Test در فایل نیست"); }
inline QString fieldMissing() { return QStringLiteral("جدول Test ستون %1 را ندارد"); }
inline QString notOpen() { return QStringLiteral("فایل آرم باز نشده است"); }
} // namespace LogoTexts
