// The SDK's one entry point for analytics events: hands every event to every tracker, which only
// queues it in memory for its own threads to save and post, so the caller never waits for the disk
// or the network; and names the fixed events of the start and sign-in funnel with their timing
// parameters. Remembers in sdk_state.json ("trackerState") whether the first launch was reported,
// once that event is saved where the next start finds it.
//
// The SDK manager drives it: getInstance().init(config) during initialisation, directly followed
// by trackAppLaunched() and trackFirstLaunched(); setUserID("") at logout; shutdown() once at SDK
// shutdown (it drops the trackers, which stops the tracking client).
//
// Threads: every operation may run on any thread. init, setUserID, trackEvent, shutdown and
// getAppsflyerId hold the manager's lock for their whole run (lock order: manager, tracking
// client, dispatcher). No operation waits for a network post; trackFirstLaunched waits for the
// queue file's next write. No operation throws.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sdk/base/config/plsdk_config.h"
#include "sdk/tracking/appsflyer/plsdk_tracker_protocol.h"

namespace PelmorSDKPC {

class PLSDKTrackerManager {
 public:
  // Made on first use (reading "trackerState"), never destroyed.
  static PLSDKTrackerManager& getInstance();

  // Builds and initialises the trackers; again on a second call.
  void init(const PLSDKConfig& config);
  void setUserID(const std::string& userId);
  // Hands the event to every tracker and returns.
  void trackEvent(const std::string& eventName, const nlohmann::json& params);
  // Drops the trackers.
  void shutdown();

  std::string getAdvertisingId();  // always empty on this platform
  std::string getAppsflyerId();    // the tracking client's custom device id, or empty
  std::int64_t getDeltaSinceInit();

  void trackAppLaunched();
  void trackFirstLaunched();  // until an event of it is saved
  void trackLoginScreenOpened();
  void trackExchangeAuthCodeApiCall();
  void trackExchangeAuthCodeApiCallSuccess();
  void trackExchangeAuthCodeApiCallFail();
  void trackGetBasicInfoApiCall();
  void trackGetBasicInfoApiCallSuccess();
  void trackGetBasicInfoApiCallFail();
  void trackLogin(const std::string& userId, const std::string& type);

  PLSDKTrackerManager(const PLSDKTrackerManager&) = delete;
  PLSDKTrackerManager& operator=(const PLSDKTrackerManager&) = delete;

 private:
  PLSDKTrackerManager();
  ~PLSDKTrackerManager() = default;

  // "delta" and "timestamp", logged as "Tracking <name> with delta: {}, timestamp: {}".
  void trackTimedEvent(const std::string& eventName);
  // trackEvent, and true once every tracker keeps the event (also with no tracker).
  bool trackEventKept(const std::string& eventName, const nlohmann::json& params);

  std::vector<std::shared_ptr<PLSDKTrackerProtocol>> trackers_;
  std::mutex mutex_;
  std::string userId_;
  const std::int64_t startTimeMs_;
  std::atomic<std::int64_t> loginScreenOpenedAtMs_{0};
  bool isFirstLaunchTracked_ = false;
  PLSDKConfig config_;
};

}  // namespace PelmorSDKPC
