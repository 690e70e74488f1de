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
// The download differs from the published checksum:
inline QString checksumMismatch() { return QStringLiteral("فایل دانلود شده با چکیده SHA-256 که سایت برای آن منتشر کرده یکسان نیست. این فایل نگه داشته نشد و چیزی اجرا نشد. دوباره دانلود کنید."); }
// The published checksum could not be read, so the download cannot be checked:
inline QString checksumUnreadable() { return QStringLiteral("چکیده SHA-256 فایل نصب از سایت خوانده نشد، پس درستی دانلود را نمی توان سنجید. این فایل نگه داشته نشد و چیزی اجرا نشد. کمی بعد دوباره تلاش کنید."); }
} // namespace UpdaterTexts
