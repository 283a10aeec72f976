// The REST base of the identity and game services: owns the service's HTTP client, runs one request
// at a time (its mutex is held through the transfer), builds the URL and query string, picks the
// trusted CA file, and logs each request and response with secrets masked (the Authorization and
// appKey headers, and tokens, codes and nonces in URLs and JSON bodies). HTTP statuses and bodies
// are judged by the derived service.
//
// Threads: get and post may be called from any thread; a second caller waits for the first. The
// services run their requests on threads of requestThreads; stopRequests asks them to end (a
// request waiting for its turn, or for its peer, ends as a failed transfer) and joins them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "sdk/base/http/plsdk_http_client.h"
#include "sdk/core/services/plsdk_request_threads.h"
#include "sdk/core/services/plsdk_service_protocol.h"

namespace PelmorSDKPC {

struct PLSDKApiResult {
  bool success = false;  // transfer done, body is JSON, status exactly 200
  nlohmann::json data;   // the parsed body when success; null otherwise
  std::string error;     // empty when success
};

using PLSDKHeaders = std::map<std::string, std::string>;
// True when the request is to end now (PLSDKRequestThreads::Request::abortCheck).
using PLSDKAbortCheck = std::function<bool()>;

class PLSDKBaseServiceManager : public PLSDKServiceProtocol {
 public:
  ~PLSDKBaseServiceManager() override;

  // The query string of get: an object's leaves named by path ("a.b[0]"), URL-encoded, in key order.
  static std::string buildQueryString(const nlohmann::json& params);
  // An absolute path as given; a relative one against the configuration file's folder (a first
  // component equal to that folder's name is dropped); empty: the configured CA file, else the
  // built-in one (settings header).
  static std::string resolveCaBundlePath(const std::string& path);
  // The same with the configured values given.
  static std::string resolveCaBundlePath(const std::string& path, const std::string& configuredPath,
                                         const std::string& configPath);
  static PLSDKRequestOptions defaultRequestOptions();
  static PLSDKTlsOptions requestTlsOptions();

  // Ends the requests in flight (see PLSDKRequestThreads::stop); init takes requests again.
  void stopRequests();
  std::size_t liveRequestCount() const;

 protected:
  PLSDKBaseServiceManager() = default;

  // Also takes requests again after stopRequests.
  void initHttpClient(const std::string& baseUrl);
  PLSDKHttpResponse get(const std::string& baseUrl, const std::string& path, const PLSDKHeaders& headers,
                        const nlohmann::json& params, const PLSDKAbortCheck& abortRequested);
  PLSDKHttpResponse post(const std::string& baseUrl, const std::string& path, const PLSDKHeaders& headers,
                         const nlohmann::json& body, const std::string& contentType,
                         const PLSDKAbortCheck& abortRequested);
  // The same, logging shownPath in place of a path that carries a secret.
  PLSDKHttpResponse post(const std::string& baseUrl, const std::string& path, const std::string& shownPath,
                         const PLSDKHeaders& headers, const nlohmann::json& body, const std::string& contentType,
                         const PLSDKAbortCheck& abortRequested);

  // The default request body and headers, logged under the derived service's tag.
  static nlohmann::json buildDefaultBody(const char* tag);
  static PLSDKHeaders buildDefaultHeaders(const char* tag);
  // The reply as the derived services judge it: JSON parsed first (any status), then 200 only;
  // another status gives the body's "message" or "HTTP Error: <status>". method names the log line.
  static PLSDKApiResult toApiResult(const PLSDKHttpResponse& response, const char* method, const char* tag);

  std::mutex serviceMutex;
  PLSDKRequestThreads requestThreads;

 private:
  PLSDKHttpResponse send(const char* method, const std::string& url, const std::string& urlToShow,
                         const PLSDKHeaders& headers, const std::string* body, const std::string& contentType,
                         const PLSDKAbortCheck& abortRequested);

  std::unique_ptr<PLSDKHttpClient> httpClient;
};

}  // namespace PelmorSDKPC
