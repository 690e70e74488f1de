#pragma once

#include <QString>

namespace VendorHost {

// The vendor's web site (scheme and host, no trailing "/"): the environment variable
// KORVELIND_VENDOR_HOST when it is set and not empty, so that a clinic can reach updates
// through a local mirror, otherwise the host chosen when the programs were built.
QString fromEnvironment();

// The same rule for a given environment value (empty: the built-in host).
QString choose(const QString& environmentValue);

} // namespace VendorHost
