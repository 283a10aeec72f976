// The one place where the launcher's easy handles get their TLS checks.
#pragma once

#include <curl/curl.h>

namespace GAMELAUNCHER {

// Peer and host verification on, with the configured CA bundle when there is one.
CURLcode ApplyTlsVerification(CURL* curl);

}  // namespace GAMELAUNCHER
