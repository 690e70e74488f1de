#pragma once

#include <QString>

namespace UpdaterUrls {

// The setup program's file name.
QString setupProgram();
// The address of the newest setup program on the vendor's web host.
QString setupUrl();
// The address of the detached signature the vendor publishes beside a file.
QString signatureUrl(const QString& fileUrl);
// The vendor's web address without its scheme, and the contact e-mail address on it.
QString vendorWebAddress();
QString contactEmail();

// The file name part of an http or https URL ("setup-Korvelind.exe" of the setup's URL), or
// an empty text when the URL has another scheme, ends in "/", or its last part has no "."
// before its last character.
QString GetFileName(const QString& strURL);

} // namespace UpdaterUrls
