// Web sign-in: opens the identity service's sign-in page in the default browser with a return
// address in the SDK's URL scheme and a fresh nonce (16 bytes of the system's CSPRNG), then
// exchanges the code of the return link for a token, fetches the user record, stores both in the
// session and reports through the login callback.
//
// A return link is judged only by its type and the session: its code goes to the identity service
// together with the nonce of this process's latest start (empty when it never started one), and
// the service takes a code only with the nonce it was issued for. So a link fired by any other
// page, or left from an earlier attempt, fails at the service. A link that carries an error (the
// player cancelled) reaches the login callback.
//
// Threads: the caller's thread runs start, the return link, logout and shutdown; the exchange's
// handlers run on the identity service's request threads. One mutex guards the settings, the
// callback and the nonce; callbacks are copied under it and called outside it. After shutdown no
// result reaches the host.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "pelmorsdkpc/plsdk_types.h"
#include "sdk/base/config/plsdk_config.h"

namespace PelmorSDKPC {

class PLSDKAuthManager {
 public:
  static PLSDKAuthManager& getInstance();

  void init(const PLSDKConfig& config);
  void startWebAuthFlow(const PLSDKLoginCallback& callback);
  void onUrlSchemaCallback(const std::string& type, const std::map<std::string, std::string>& params,
                           const std::string& error);
  void logout();
  void shutdown();

  PLSDKAuthManager(const PLSDKAuthManager&) = delete;
  PLSDKAuthManager& operator=(const PLSDKAuthManager&) = delete;

 private:
  PLSDKAuthManager();
  ~PLSDKAuthManager() = default;

  std::string currentNonce();
  PLSDKLoginCallback currentCallback();
  void report(const PLSDKResult<PLSDKUserInfo>& result);
  void onToken(const std::string& type, const PLSDKResult<PLSDKUserInfo>& result);
  void onUserInfo(const std::string& type, const PLSDKResult<PLSDKUserInfo>& result);

  std::mutex mutex_;
  std::string webAuthUrl_;
  std::string appKey_;
  PLSDKLoginCallback loginCallback_;
  std::string nonce_;  // of the latest start; empty before the first
};

}  // namespace PelmorSDKPC
