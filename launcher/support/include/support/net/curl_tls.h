// The one transfer policy of the whole program: every libcurl easy handle that the launcher or its
// downloader sets up goes through ApplyTransferPolicy before it is performed.
#pragma once

#include <curl/curl.h>

#include <string>

namespace GAMELAUNCHER {

// Peer and host verification on, with the configured CA bundle when there is one (see
// http_tls_settings.h). Only http and https, for the request and for every redirect, and at most
// 30 redirects (a caller may lower that after this call). Call it before curl_easy_perform and
// set no protocol or TLS option after it; a result other than CURLE_OK means the handle must not
// be performed.
CURLcode ApplyTransferPolicy(CURL* curl);
// The same with the CA bundle one transfer was given (a path in the platform's path rules) in
// place of the configured one; an empty bundle keeps the configured one.
CURLcode ApplyTransferPolicy(CURL* curl, const std::wstring& caBundle);

}  // namespace GAMELAUNCHER
