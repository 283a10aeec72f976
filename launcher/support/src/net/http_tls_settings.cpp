/*
 * Holds one process-wide CA bundle path guarded by one mutex; GetHttpCaBundle returns a copy,
 * empty until SetHttpCaBundle is first called.
 */
#include "support/net/http_tls_settings.h"

#include <mutex>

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

}  // namespace GAMELAUNCHER
