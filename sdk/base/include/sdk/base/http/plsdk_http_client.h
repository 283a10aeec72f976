// The SDK's one HTTP(S) client: synchronous requests over libcurl easy handles.
//
// Threads: get and post block the calling thread until the transfer ends (at most
// timeoutSec). A client's requests share one libcurl share handle (DNS cache, TLS sessions), so a
// client runs one request at a time: a second caller waits for the first. Give each component its
// own client to run requests side by side. Clients may be created and destroyed on any thread.
//
// TLS is always verified (peer and host name); only the trusted certificates can be chosen.
#pragma once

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

  PLSDKCurlShare share_;
  std::mutex requestMutex_;  // one transfer at a time on share_
};

}  // namespace PelmorSDKPC
