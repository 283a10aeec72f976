// The game service's client: the playGame request that turns the signed-in player into a game
// account. The app key and application version are percent-encoded path segments, so neither can
// send the bearer token elsewhere. loginGame returns at once; the request runs on a thread of the
// base's requestThreads and the handler is called there, once, unless stopRequests came first
// (then never). While the service is stopped (until init) a call logs a warning and starts nothing.
#pragma once

#include <functional>
#include <string>

#include "pelmorsdkpc/plsdk_types.h"
#include "sdk/core/services/plsdk_base_service_manager.h"

namespace PelmorSDKPC {

using PLSDKGameResultHandler = std::function<void(PLSDKResult<PLSDKGameInfo>)>;

class PLSDKGameServiceManager : public PLSDKBaseServiceManager {
 public:
  static PLSDKGameServiceManager& getInstance();

  void init(const PLSDKConfig& config) override;
  void loginGame(const std::string& appKey, const PLSDKGameResultHandler& handler);

  // "/api/v1/apps/<appKey>/<appVersion>/playGame", both segments percent-encoded.
  static std::string playGamePath(const std::string& appKey, const std::string& appVersion);
  static PLSDKResult<PLSDKGameInfo> parseLoginGameResponse(const PLSDKApiResult& reply, const std::string& appKey);

 private:
  PLSDKGameServiceManager();
  ~PLSDKGameServiceManager() override;

  // shownPath: the path as logged, its app key masked.
  PLSDKApiResult postJson(const std::string& path, const std::string& shownPath, const nlohmann::json& body,
                          const PLSDKAbortCheck& abortRequested);

  std::string baseUrl;
  std::string appVersion;
};

// Checks the app key, logs the outcome and hands it to the host's game-login callback.
class PLSDKGameManager {
 public:
  static PLSDKGameManager& getInstance();
  // The callback is called once: at once for an empty appKey, otherwise on the request thread
  // (never for a request the game service stopped).
  void loginGame(const std::string& appKey, const PLSDKGameLoginCallback& callback);

 private:
  PLSDKGameManager();
};

}  // namespace PelmorSDKPC
