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
// What is wrong with a chosen picture file (its path at %1 unless said otherwise).
inline QString pictureNotReadable() { return QStringLiteral("فایل انتخاب‌شده تصویری خوانا نیست. آرم باید یک فایل تصویر BMP، ICO، JPG، GIF یا PNG باشد:\n%1"); }
inline QString pictureIncomplete() { return QStringLiteral("فایل تصویر ناقص است (بخشی از انتهای آن نیست) و به جای آن بخش، رنگ خاکستری نشان داده می‌شود. فایل کامل تصویر را انتخاب کنید:\n%1"); }
inline QString pictureMissing() { return QStringLiteral("فایل تصویر پیدا نشد:\n%1"); }
// The file's size at %1 and the limit at %2, both in kilobytes; the path at %3.
inline QString pictureTooLarge() { return QStringLiteral("فایل تصویر %1 کیلوبایت است؛ آرم حداکثر %2 کیلوبایت (۵ مگابایت) می‌تواند باشد. تصویر کوچک‌تری انتخاب کنید:\n%3"); }
// The file grew past the limit (%1 kilobytes) while it was read.
inline QString pictureGrew() { return QStringLiteral("فایل تصویر بزرگ‌تر از %1 کیلوبایت است:\n%2"); }
inline QString pictureNotRead() { return QStringLiteral("فایل تصویر خوانده نشد. دسترسی به فایل را بررسی کنید یا تصویر دیگری انتخاب کنید:\n%1"); }
// The stored logo could not be written back to a file (its path at %1).
inline QString retrievedNotWritten() { return QStringLiteral("فایل %1 نوشته نشد. اجازه نوشتن در پوشه برنامه و فضای خالی دیسک را بررسی کنید."); }
} // namespace LogoTexts
