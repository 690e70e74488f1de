#pragma once

#include <QString>

// Reading and comparing version numbers for the update check, without any window.
namespace VersionCheck {

// major + "." + minor, for example "2.2".
QString versionText(int major, int minor);

// True when the announcement's number is strictly greater than the number of the own
// version text. Minor numbers count by their digits after the point: "2.10" reads as 2.1.
bool announcesNewer(const QString& announcement, int ownMajor, int ownMinor);

// The address of the announcement on the vendor's host ("http://host" or "http://host/").
QString announcementUrl(const QString& vendorHost);

} // namespace VersionCheck
