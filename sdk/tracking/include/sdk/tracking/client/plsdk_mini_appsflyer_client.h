// The SDK's own server-to-server tracking client: keeps the installation's custom device id in
// appsflyer_state_<app id>.json and hands every report to its dispatcher, which persists, posts
// and retries the jobs on its own worker. Every report first makes sure first_open is queued.
//
// Threads: every operation may run on any thread and holds the client's lock for its whole run,
// dispatcher calls included (lock order: client, then dispatcher). No operation waits for a post;
// shutdown waits for the dispatcher's worker, which ends a post still waiting for the service.
// Only waitUntilSaved waits, for the dispatcher's next write of its queue file.
#pragma once

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "sdk/tracking/dispatcher/plsdk_mini_appsflyer_dispatcher.h"
#include "sdk/tracking/state/plsdk_mini_appsflyer_state_store.h"

namespace PelmorSDKPC {

class PLSDKMiniAppsflyerClient {
 public:
  explicit PLSDKMiniAppsflyerClient(const PLSDKMiniAppsflyerDispatcherLimits& limits = {});

  // Reads the state file (making and saving a device id when it has none) and starts the
  // dispatcher. False for an empty value or a dispatcher that cannot start.
  bool initialize(const std::string& devKey, const std::string& appId, const std::string& platform);
  void ensureFirstOpen();
  // True once a session job was asked for.
  bool reportSession();
  // True when the dispatcher took the in-app job.
  bool reportInappEvent(const std::string& eventName, const nlohmann::json& params);
  // True once the queue file holds every report made so far; false when not initialized, when the
  // write failed or when it did not come within the wait.
  bool waitUntilSaved(std::chrono::milliseconds wait);
  void setCustomerUserId(const std::string& customerUserId);
  // Empty before the first initialize.
  std::string getCustomDeviceId();
  // Records an accepted first_open in the state file and stops the dispatcher.
  void shutdown();

 private:
  std::mutex mutex_;
  bool initialized_ = false;
  std::string devKey_;
  std::string appId_;
  std::string platform_ = "nativepc";
  std::string customerUserId_;
  PLSDKMiniAppsflyerStateStore stateStore_;
  PLSDKMiniAppsflyerDispatcher dispatcher_;
};

}  // namespace PelmorSDKPC
