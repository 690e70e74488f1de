#pragma once

#include "HttpTransfer.h"

// The proxy Qt would use for a request to url (the application's, or the desktop's when the
// program asked for the system configuration), written into the transfer's options in
// libcurl's form; nothing is written when Qt names none, so that libcurl's own reading of the
// environment stands.
void applySystemProxy(HttpTransfer::Options& options);
