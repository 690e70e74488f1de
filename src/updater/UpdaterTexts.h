#pragma once

#include <QString>

// Every text the updater shows or sends, exactly as the system uses it (trailing blanks
// included); the Persian ones are kept as escapes so no editor can change a letter.
namespace UpdaterTexts {
inline QString caption() { return QStringLiteral("Downloading File ... "); }
inline QString productTitle() { return QStringLiteral("Korvelind"); }
inline QString download() { return QStringLiteral("\u062f\u0627\u0646\u0644\u0648\u062f"); }
inline QString cancel() { return QStringLiteral("\u0627\u0646\u0635\u0631\u0627\u0641"); }
inline QString exit() { return QStringLiteral("\u062e\u0631\u0648\u062c"); }
inline QString addressCaption() { return QStringLiteral("Address File :"); }
inline QString errorTitle() { return QStringLiteral("Error"); }
inline QString successTitle() { return QStringLiteral("Success"); }
inline QString success() { return QStringLiteral("\u062f\u0627\u0646\u0644\u0648\u062f \u0641\u0627\u064a\u0644 \u0628\u0627 \u0645\u0648\u0641\u0642\u064a\u062a \u0628\u0647 \u067e\u0627\u064a\u0627\u0646 \u0631\u0633\u064a\u062f "); }
inline QString setupProgram() { return QStringLiteral("setup-Korvelind.exe"); }
inline QString setupPath() { return QStringLiteral("/Soft/Korvelind/setup-Korvelind.exe"); }
inline QString httpScheme() { return QStringLiteral("http://"); }
inline QString httpsScheme() { return QStringLiteral("https://"); }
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
inline QString lengthUnknown() { return QStringLiteral("The server sent the file without its length, so a complete download cannot be told from a broken one."); }
// The suffix of the checksum file the vendor may publish beside the setup file.
inline QString checksumSuffix() { return QStringLiteral(".sha256"); }
// The download differs from the published checksum:
inline QString checksumMismatch() { return QStringLiteral("فایل دانلود شده با چکیده SHA-256 که سایت برای آن منتشر کرده یکسان نیست. این فایل نگه داشته نشد و چیزی اجرا نشد. دوباره دانلود کنید."); }
// The published checksum could not be read, so the download cannot be checked:
inline QString checksumUnreadable() { return QStringLiteral("چکیده SHA-256 فایل نصب از سایت خوانده نشد، پس درستی دانلود را نمی توان سنجید. این فایل نگه داشته نشد و چیزی اجرا نشد. کمی بعد دوباره تلاش کنید."); }
} // namespace UpdaterTexts
