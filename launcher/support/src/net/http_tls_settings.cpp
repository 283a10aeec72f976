#include "support/net/http_tls_settings.h"

#include <mutex>

#include "internal/curl_tls.h"
#include "internal/native_path.h"

namespace GAMELAUNCHER {
namespace {

std::mutex& SettingMutex() {
  static std::mutex mutex;
  return mutex;
}

std::wstring& CaBundle() {
  static std::wstring path;
  return path;
}

}  // namespace

void SetHttpCaBundle(const std::wstring& path) {
  std::lock_guard<std::mutex> lock(SettingMutex());
  CaBundle() = path;
}

std::wstring GetHttpCaBundle() {
  std::lock_guard<std::mutex> lock(SettingMutex());
  return CaBundle();
}

CURLcode ApplyTlsVerification(CURL* curl) {
  CURLcode result = curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  if (result == CURLE_OK) result = curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  const std::wstring bundle = GetHttpCaBundle();
  if (result == CURLE_OK && !bundle.empty()) {
    result = curl_easy_setopt(curl, CURLOPT_CAINFO, NativePathOf(bundle).c_str());
  }
  return result;
}

}  // namespace GAMELAUNCHER
