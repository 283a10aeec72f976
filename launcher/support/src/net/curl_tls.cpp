#include "support/net/curl_tls.h"

#include <string>

#include "internal/native_path.h"
#include "support/net/http_tls_settings.h"

namespace GAMELAUNCHER {
namespace {

// A redirect to ftp:, file: or any other scheme libcurl knows would leave the TLS and size rules
// of the launcher's own transfers behind.
constexpr const char* kAllowedProtocols = "http,https";
// A redirect loop ends here (this libcurl follows for ever unless told).
constexpr long kMaxRedirects = 30;

}  // namespace

CURLcode ApplyTransferPolicy(CURL* curl) { return ApplyTransferPolicy(curl, std::wstring()); }

CURLcode ApplyTransferPolicy(CURL* curl, const std::wstring& caBundle) {
  CURLcode result = curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  if (result == CURLE_OK) result = curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
  if (result == CURLE_OK) result = curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  if (result == CURLE_OK) result = curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  if (result == CURLE_OK) result = curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  const std::wstring bundle = caBundle.empty() ? GetHttpCaBundle() : caBundle;
  if (result == CURLE_OK && !bundle.empty()) {
    result = curl_easy_setopt(curl, CURLOPT_CAINFO, NativePathOf(bundle).c_str());
  }
  return result;
}

}  // namespace GAMELAUNCHER
