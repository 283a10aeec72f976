// The identity service's client: the code-for-token exchange and the user-info request of the
// sign-in. Each call returns at once; the request runs on a thread of the base's requestThreads
// and the callback is called there, once, with the result, unless stopRequests came first (then
// never). While the service is stopped (until init) a call logs a warning and starts nothing. The
// service stores nothing in the session.
//
// Threads: requests are serialised by the base's mutex; the thread keeps a pointer to the
// process-wide service, which is never destroyed.
#pragma once

#include <string>

#include "pelmorsdkpc/plsdk_types.h"
#include "sdk/core/services/plsdk_base_service_manager.h"

namespace PelmorSDKPC {

class PLSDKIdServiceManager : public PLSDKBaseServiceManager {
 public:
  static PLSDKIdServiceManager* getInstance();

  void init(const PLSDKConfig& config) override;
  void exchangeAuthCode(const std::string& code, const std::string& nonce, PLSDKLoginCallback callback);
  void getUserBasicInfo(PLSDKLoginCallback callback);

  // The replies as results (public for the tests of their tables).
  static PLSDKResult<PLSDKUserInfo> parseTokenResponse(const PLSDKApiResult& reply);
  static PLSDKResult<PLSDKUserInfo> parseUserInfoResponse(const PLSDKApiResult& reply);

 private:
  PLSDKIdServiceManager();
  ~PLSDKIdServiceManager() override;

  PLSDKHeaders buildDefaultHeaders();
  PLSDKApiResult getJson(const std::string& path, const nlohmann::json& params, const PLSDKAbortCheck& abortRequested);
  PLSDKApiResult postJson(const std::string& path, const nlohmann::json& body, const PLSDKAbortCheck& abortRequested);
  std::string baseUrlCopy();

  std::string baseUrl;
  std::string appKey;
};

}  // namespace PelmorSDKPC
