#include "http/plsdk_curl_global.h"

#include <curl/curl.h>

#include <mutex>

namespace PelmorSDKPC {
namespace {

std::mutex& globalMutex() {
  static std::mutex mutex;
  return mutex;
}
int liveClients = 0;  // guarded by globalMutex()

}  // namespace

void acquireCurlGlobal() {
  std::lock_guard<std::mutex> lock(globalMutex());
  if (liveClients == 0) {
    CURLcode code = curl_global_init(CURL_GLOBAL_ALL);
    (void)code;
  }
  // Counted even on failure: the init is not retried while any client lives.
  ++liveClients;
}

void releaseCurlGlobal() {
  std::lock_guard<std::mutex> lock(globalMutex());
  if (--liveClients == 0) curl_global_cleanup();
}

}  // namespace PelmorSDKPC
