#pragma once

#include <QString>

// Reading and comparing version numbers for the update check, without any window.
namespace VersionCheck {

// The number at the start of a text: blanks, tabs and line feeds are skipped, then digits and
// at most one "." are taken up to the first other character. "." is always the decimal point,
// whatever the user's regional settings. A text that does not start with a number gives 0.
double leadingNumber(const QString& text);

// major + "." + minor, for example "2.2".
QString versionText(int major, int minor);

// True when the announcement's number is strictly greater than the number of the own
// version text. Minor numbers count by their digits after the point: "2.10" reads as 2.1.
bool announcesNewer(const QString& announcement, int ownMajor, int ownMinor);

// The address of the announcement on the vendor's host ("http://host" or "http://host/").
QString announcementUrl(const QString& vendorHost);

} // namespace VersionCheck
