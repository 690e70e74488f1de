#pragma once

#include <QString>

// Every text the updater shows or sends, exactly as the system uses it (trailing blanks
// included). The English error texts are the downloader's own and stay English.
namespace UpdaterTexts {
inline QString caption() { return QStringLiteral("Downloading File ... "); }
inline QString productTitle() { return QStringLiteral("Korvelind"); }
inline QString download() { return QStringLiteral("دانلود"); }
inline QString cancel() { return QStringLiteral("انصراف"); }
inline QString exit() { return QStringLiteral("خروج"); }
inline QString addressCaption() { return QStringLiteral("Address File :"); }
inline QString errorTitle() { return QStringLiteral("Error"); }
inline QString successTitle() { return QStringLiteral("Success"); }
inline QString success() { return QStringLiteral("دانلود فايل با موفقيت به پايان رسيد "); }
inline QString gettingFileInformation() { return QStringLiteral("Getting file information"); }
inline QString nothingToDownload() { return QStringLiteral("Nothing to download!"); }
inline QString authorizationFailed() { return QStringLiteral("Authorization failed!"); }
inline QString fileNotFoundBefore() { return QStringLiteral("The file, "); }
inline QString fileNotFoundAfter() { return QStringLiteral(" was not found!"); }
inline QString cannotEstablishConnection() { return QStringLiteral("Cannot establish connection."); }
inline QString serverResponse() { return QStringLiteral("The server returned the following response:"); }
inline QString nothing() { return QStringLiteral("<nothing>"); }
inline QString notEnoughSpace() { return QStringLiteral("There is not enough free space on disk for this file."); }
inline QString genericBefore() { return QStringLiteral("Error: "); }
inline QString genericAfter() { return QStringLiteral(" occurred."); }
inline QString cannotWrite() { return QStringLiteral("Cannot write file to disk."); }
inline QString writeErrorBefore() { return QStringLiteral("Error "); }
inline QString connectionReset() { return QStringLiteral("The connection with the server was reset."); }
// Our own texts. A response whose body has neither a length nor an end mark:
inline QString lengthUnknown() { return QStringLiteral("سایت فایل را بدون اندازه آن فرستاد، پس کامل بودن دانلود را نمی توان سنجید. این فایل نگه داشته نشد و چیزی اجرا نشد. کمی بعد دوباره دانلود کنید."); }
// The downloaded setup program could not be started (its path follows):
inline QString setupNotStarted() { return QStringLiteral("برنامه نصب دانلود شد ولی اجرا نشد. فایل آن در این مسیر مانده است؛ آن را خودتان اجرا کنید:\n"); }
// An installed copy downloaded a file that is not a package (it is updated by packages only):
inline QString notAPackage() { return QStringLiteral("برنامه نصب شده فقط با بسته نصب (deb.) به روز مي شود و پرونده دريافت شده بسته نصب نيست؛ اجرا نشد."); }
// No usable signature came for the setup program (the technical reason follows):
inline QString signatureUnavailable() { return QStringLiteral("برنامه نصب دانلود نشد و چیزی اجرا نشد: امضای سازنده برای آن از سایت گرفته نشد، پس نمی توان دانست که فایل از سازنده است. کمی بعد دوباره دانلود کنید؛ اگر باز چنین شد، به سازنده خبر دهید."); }
// The downloaded setup program does not match its signature:
inline QString signatureInvalid() { return QStringLiteral("برنامه نصب نگه داشته نشد و اجرا نشد: امضای آن با کلید سازنده جور نیست، پس این فایل همان فایلی نیست که سازنده امضا کرده است (در راه تغییر کرده یا از جای دیگری آمده است). دوباره دانلود کنید؛ اگر باز چنین شد، به سازنده خبر دهید."); }
// A build without the vendor's key downloaded the setup program (its path follows):
inline QString setupNotVerified() { return QStringLiteral("برنامه نصب دانلود شد ولی اجرا نشد: این نسخه از برنامه کلید سازنده را برای بررسی امضا ندارد، پس درستی فایل سنجیده نشد. فایل در این مسیر مانده است؛ پیش از اجرای آن مطمئن شوید که از سازنده است:\n"); }
} // namespace UpdaterTexts
