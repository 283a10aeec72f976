/*
 * Runs blocking HTTP GET and POST requests with libcurl, one easy handle per request. For its
 * whole lifetime each client counts itself in libcurl's global initialisation. It also owns a
 * share handle through which its requests reuse DNS results and TLS sessions, guarded by one mutex
 * per kind of shared data. get and post build the handle and the header list, then perform applies
 * the common protocol, TLS, timeout and abort settings, runs the transfer and fills the response.
 * A transport failure gives success false with curl's error text, while any completed HTTP
 * exchange, 4xx and 5xx included, gives success true.
 */
#include "sdk/base/http/plsdk_http_client.h"

#include <utility>

#include "http/plsdk_curl_global.h"
#include "posix/ascii_case.h"

namespace PelmorSDKPC {
namespace {

// libcurl calls this for each received chunk; returning fewer bytes than size*count makes libcurl
// stop the transfer with a write error.
size_t appendToBody(char* data, size_t size, size_t count, void* context) {
  auto* body = static_cast<std::string*>(context);
  if (!data || !body) return 0;  // ends the transfer with a write error
  body->append(data, size * count);
  return size * count;
}

// libcurl polls this during the transfer; returning 1 aborts it, so perform fails with libcurl's
// aborted-by-callback error.
int askAbort(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* abortRequested = static_cast<const std::function<bool()>*>(context);
  return (*abortRequested)() ? 1 : 0;
}

PLSDKHttpResponse failedResponse(std::string error) {
  PLSDKHttpResponse response;
  response.error = std::move(error);
  return response;
}

using ShareLocks = std::array<std::mutex, CURL_LOCK_DATA_LAST>;

// libcurl calls these around each use of shared data; data picks the mutex, so DNS and TLS-session
// access lock separately, and the access mode is ignored, so readers exclude each other too.
void lockShared(CURL*, curl_lock_data data, curl_lock_access, void* locks) {
  (*static_cast<ShareLocks*>(locks))[data].lock();
}

void unlockShared(CURL*, curl_lock_data data, void* locks) { (*static_cast<ShareLocks*>(locks))[data].unlock(); }

bool startsWithHttps(const std::string& url) {
  static const std::string kScheme = "https://";
  return posix::AsciiEqualNoCase(url.substr(0, kScheme.size()), kScheme);
}

}  // namespace

// Without a share handle requests still run, only without the shared DNS and TLS-session caches.
PLSDKHttpClient::PLSDKHttpClient() {
  acquireCurlGlobal();
  share_.reset(curl_share_init());
  if (share_) {
    curl_share_setopt(share_.get(), CURLSHOPT_LOCKFUNC, lockShared);
    curl_share_setopt(share_.get(), CURLSHOPT_UNLOCKFUNC, unlockShared);
    // The user data is this client's own mutex array, so the client must outlive every request
    // that uses share_.
    curl_share_setopt(share_.get(), CURLSHOPT_USERDATA, &shareLocks_);
    curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
}

PLSDKHttpClient::~PLSDKHttpClient() {
  // The share handle goes before the global release, since the last client's release runs
  // curl_global_cleanup.
  share_.reset();
  releaseCurlGlobal();
}

PLSDKHttpResponse PLSDKHttpClient::get(const std::string& url, const std::map<std::string, std::string>& headers,
                                       const PLSDKTlsOptions& tlsOptions, const PLSDKRequestOptions& requestOptions) {
  PLSDKCurlEasy curl(curl_easy_init());
  if (!curl) return failedResponse("curl_easy_init failed");
  PLSDKCurlHeaderList list;
  // Headers go out in the map's key order, each as "name: value".
  for (const auto& [name, value] : headers) appendCurlHeaderLine(list, name + ": " + value);
  return perform(curl.get(), list.get(), url, tlsOptions, requestOptions);
}

PLSDKHttpResponse PLSDKHttpClient::post(const std::string& url, const std::map<std::string, std::string>& headers,
                                        const std::string& body, const std::string& contentType,
                                        const PLSDKTlsOptions& tlsOptions, const PLSDKRequestOptions& requestOptions) {
  PLSDKCurlEasy curl(curl_easy_init());
  if (!curl) return failedResponse("curl_easy_init failed");
  PLSDKCurlHeaderList list;
  bool hasContentType = false;
  for (const auto& [name, value] : headers) {
    appendCurlHeaderLine(list, name + ": " + value);
    // A caller header named content-type in any letter case suppresses the one added below.
    hasContentType = hasContentType || posix::AsciiEqualNoCase(name, std::string("content-type"));
  }
  if (!hasContentType) {
    // An empty "Content-Type:" line keeps libcurl from adding its form type to a body without one.
    appendCurlHeaderLine(list, contentType.empty() ? "Content-Type:" : "Content-Type: " + contentType);
  }
  curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
  // With an explicit size libcurl does not measure the body with strlen, so bytes after a zero are
  // sent too; the body is used in place and lives until perform returns.
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.data());
  return perform(curl.get(), list.get(), url, tlsOptions, requestOptions);
}

PLSDKHttpResponse PLSDKHttpClient::perform(CURL* curl, curl_slist* headers, const std::string& url,
                                           const PLSDKTlsOptions& tlsOptions,
                                           const PLSDKRequestOptions& requestOptions) {
  if (!curl) return failedResponse("CURL handle is null");
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // HTTP(S) only, and a redirect never leaves TLS once a request started with it.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, startsWithHttps(url) ? "https" : "http,https");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendToBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, requestOptions.followRedirects ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, requestOptions.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, requestOptions.connectTimeoutSec);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, requestOptions.timeoutSec);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, requestOptions.userAgent.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // requests run on worker threads
  if (share_) curl_easy_setopt(curl, CURLOPT_SHARE, share_.get());
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // An empty path keeps libcurl's default CA store; the peer and host checks stay on either way.
  if (!tlsOptions.caBundlePath.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, tlsOptions.caBundlePath.c_str());
  // Progress reporting is turned on only when an abort predicate is given, so askAbort never calls
  // an empty function.
  if (requestOptions.abortRequested) {
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, askAbort);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &requestOptions.abortRequested);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  }

  CURLcode code = curl_easy_perform(curl);
  if (code != CURLE_OK) return failedResponse(curlErrorText(code));
  PLSDKHttpResponse response;
  response.success = true;
  // The status is read only after a completed transfer, so a 404 still comes with success true.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.statusCode);
  response.body = std::move(body);
  return response;
}

}  // namespace PelmorSDKPC
