// The SDK's one HTTP(S) client: synchronous requests over libcurl easy handles.
//
// Threads: get and post block the calling thread until the transfer ends (at most
// timeoutSec). A client's requests share one libcurl share handle (DNS cache, TLS sessions),
// guarded by the client's own locks, so requests of one client may also run on several threads
// at once. Clients may be created and destroyed on any thread; the owner ends its requests before
// it destroys the client.
//
// TLS is always verified (peer and host name); only the trusted certificates can be chosen. Only
// http and https URLs are taken, and a request that starts over https is redirected only to https.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "sdk/base/http/plsdk_curl_handles.h"

namespace PelmorSDKPC {

struct PLSDKHttpResponse {
  bool success = false;  // the transfer completed, whatever the HTTP status
  long statusCode = 0;   // the last response's status; 0 when success is false
  std::string body;      // exactly as received; empty when success is false
  std::string error;     // empty when success is true
};

struct PLSDKRequestOptions {
  long connectTimeoutSec = 10;
  long timeoutSec = 30;  // the whole transfer
  bool followRedirects = true;
  long maxRedirects = 10;
  std::string userAgent = "pelmor-sdk-pc/1.0";
  // Asked while the transfer runs (about once a second while it waits for the peer); true ends it
  // at once as a failed transfer. Lets an owner that is stopping end a request it cannot wait for.
  std::function<bool()> abortRequested;
};

struct PLSDKTlsOptions {
  // A PEM file of trusted certificates; empty for libcurl's default trust store.
  std::string caBundlePath;
};

class PLSDKHttpClient {
 public:
  PLSDKHttpClient();
  ~PLSDKHttpClient();
  PLSDKHttpClient(const PLSDKHttpClient&) = delete;
  PLSDKHttpClient& operator=(const PLSDKHttpClient&) = delete;

  // Header lines go out in the map's order, "name: value".
  PLSDKHttpResponse get(const std::string& url, const std::map<std::string, std::string>& headers,
                        const PLSDKTlsOptions& tlsOptions, const PLSDKRequestOptions& requestOptions);

  // The body is sent whole (zero bytes included). contentType, when not empty, becomes a
  // Content-Type line unless the headers already hold one in any letter case.
  PLSDKHttpResponse post(const std::string& url, const std::map<std::string, std::string>& headers,
                         const std::string& body, const std::string& contentType, const PLSDKTlsOptions& tlsOptions,
                         const PLSDKRequestOptions& requestOptions);

 private:
  PLSDKHttpResponse perform(CURL* curl, curl_slist* headers, const std::string& url, const PLSDKTlsOptions& tlsOptions,
                            const PLSDKRequestOptions& requestOptions);

  // One lock per kind of shared data, taken by libcurl; declared first so that they outlive share_.
  std::array<std::mutex, CURL_LOCK_DATA_LAST> shareLocks_;
  PLSDKCurlShare share_;
};

}  // namespace PelmorSDKPC
