// The SDK's centre: every exported call lands here. init resolves the configuration path and runs
// the initialisation (logger, configuration, services, sign-in, URL scheme, session, tracking) on
// a thread the manager owns; until that has succeeded, every call but init and the two callback
// setters is refused with "SDK not initialized".
//
// Threads: any host thread may call. `initialized` is atomic; the configuration, its path, the
// login callback and the init thread are guarded by one mutex that is never held while calling
// out. One initialisation runs at a time: an init that overlaps a running one is refused at once
// with kInitInProgress. The init thread is joined by the next init and by shutdown (except when
// shutdown runs inside the init callback, on that thread). The init callback is called exactly
// once per init; an exception it throws is logged, never answered with a second call. shutdown
// stops tracking, then the game and identity services' requests (no request callback starts once
// that has begun; see PLSDKRequestThreads), then the sign-in and the logger.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json_fwd.hpp>

#include "pelmorsdkpc/plsdk_types.h"
#include "sdk/base/config/plsdk_config.h"
#include "sdk/base/settings/plsdk_settings.h"

namespace PelmorSDKPC {

class PLSDKSdkManager {
 public:
  static constexpr const char* kNotInitialized = "SDK not initialized";
  static constexpr const char* kInitInProgress = "SDK initialization already in progress";

  static PLSDKSdkManager* getInstance();

  void init(const std::string& configPath, const PLSDKInitCallback& callback);
  void login();
  void loginGame(const std::string& appKey, const PLSDKGameLoginCallback& callback);
  void logout();
  void handleUrlCallback(const std::string& url);
  void initiatePayment(const std::string& serverId, const std::string& characterId);
  void trackEvent(const std::string& name, const nlohmann::json& params);
  void setLoginCallback(const PLSDKLoginCallback& callback);
  void setLogCallback(const PLSDKLogLineCallback& callback);
  void shutdown();

  // What the services read.
  const std::string sdkVersion = Settings::Manager::kSdkVersion;
  const std::string buildNumber = Settings::Manager::kBuildNumber;
  std::string getConfigPath() const;
  PLSDKConfig getConfig() const;
  PLSDKLoginCallback getLoginCallback() const;
  bool isInitialized() const { return initialized.load(); }

  // An absolute path as given; a relative one against the executable's folder, falling back to
  // the name without a leading "service/" when only that file exists.
  static std::string resolveConfigPath(const std::string& path, const std::string& executableFolder);

  PLSDKSdkManager(const PLSDKSdkManager&) = delete;
  PLSDKSdkManager& operator=(const PLSDKSdkManager&) = delete;

 private:
  PLSDKSdkManager();
  ~PLSDKSdkManager() = default;

  void runInit(const PLSDKInitCallback& callback);
  // Takes the init thread and joins it, unless the caller is that thread.
  void joinInitThread();

  mutable std::mutex mutex;
  std::string configPath;
  PLSDKConfig config;
  PLSDKLoginCallback loginCallback;
  bool initRunning = false;
  std::thread initThread;
  std::atomic<bool> initialized{false};
};

}  // namespace PelmorSDKPC
