#include "http/plsdk_curl_global.h"

#include <curl/curl.h>

#include <mutex>

#include "sdk/base/http/plsdk_curl_handles.h"
#include "sdk/base/log/plsdk_logger.h"

namespace PelmorSDKPC {
namespace {

std::mutex& globalMutex() {
  static std::mutex mutex;
  return mutex;
}
int liveClients = 0;  // guarded by globalMutex()

}  // namespace

void acquireCurlGlobal() {
  CURLcode code = CURLE_OK;
  {
    std::lock_guard<std::mutex> lock(globalMutex());
    if (liveClients == 0) code = curl_global_init(CURL_GLOBAL_ALL);
    // Counted even on failure: the init is not retried while any client lives.
    ++liveClients;
  }
  // Logged after the lock: the log line may reach the host's callback.
  if (code != CURLE_OK) {
    PLSDKLogger::getInstance()->logf(PLSDKLogLevel::ERROR, "PLSDKHttpClient", "curl_global_init failed: {}",
                                     curlErrorText(code));
  }
}

void releaseCurlGlobal() {
  std::lock_guard<std::mutex> lock(globalMutex());
  if (--liveClients == 0) curl_global_cleanup();
}

}  // namespace PelmorSDKPC
