// libcurl's global initialisation, counted over every client of the process: the first client
// in runs curl_global_init, the last one out runs curl_global_cleanup.
#pragma once

namespace PelmorSDKPC {

void acquireCurlGlobal();
void releaseCurlGlobal();

}  // namespace PelmorSDKPC
