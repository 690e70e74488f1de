#pragma once

#include <QString>

namespace UpdaterUrls {

// The address of the newest setup program on the vendor's web host.
QString setupUrl();
// The vendor's web address without its scheme, and the contact e-mail address on it.
QString vendorWebAddress();
QString contactEmail();

// The file name part of an http or https URL ("setup-Korvelind.exe" of the setup's URL), or
// an empty text when the URL has another scheme, ends in "/", or its last part has no "."
// before its last character.
QString GetFileName(const QString& strURL);

} // namespace UpdaterUrls
