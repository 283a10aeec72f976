/*
 * Keeps one process-wide list of trackers and turns the SDK's lifecycle, API-call and login steps
 * into named events with timestamps. init rebuilds the list from the config and replays a user id
 * set earlier. setUserID, trackEvent, trackEventKept, shutdown and getAppsflyerId all work on that
 * list under mutex_. The track helpers stamp each event with the current UTC milliseconds and, for
 * timed events, the delta since the manager was constructed; trackLogin also adds the time since
 * trackLoginScreenOpened. The first-launch event is sent again at each start until a tracker
 * confirms it kept the event, and the result is then stored under "trackerState".
 */
#include "sdk/tracking/manager/plsdk_tracker_manager.h"

#include <chrono>
#include <exception>

#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/utils/plsdk_utils.h"
#include "sdk/tracking/appsflyer/plsdk_tracker_appsflyer_manager.h"
#include "sdk/tracking/utils/plsdk_mini_appsflyer_utils.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kTrackerManagerTag = "PLSDKTrackerManager";
constexpr const char* kStateKey = "trackerState";
constexpr const char* kFirstLaunchFlag = "isFirstLaunchTracked";
// How long the first launch waits for its event to be saved: a write takes milliseconds.
constexpr std::chrono::milliseconds kKeptWait{2000};

// A hand-edited or foreign value must not stop the SDK from starting: anything but a boolean
// reads as "not yet reported".
bool readFirstLaunchFlag() {
  // A missing value or one that is not an object takes the default branch below.
  const nlohmann::json state = PLSDKUtils::loadSdkValue(kStateKey);
  if (!state.is_object() || !state.contains(kFirstLaunchFlag)) {
    logger().logf(PLSDKLogLevel::INFO, kTrackerManagerTag,
                  "Tracker state not found or missing 'isFirstLaunchTracked' flag, initializing with default.");
    return false;
  }
  const nlohmann::json& flag = state.at(kFirstLaunchFlag);
  if (!flag.is_boolean()) {
    logger().logf(PLSDKLogLevel::WARN, kTrackerManagerTag,
                  "Tracker state 'isFirstLaunchTracked' is not a boolean ({}), using false.", flag.type_name());
    return false;
  }
  logger().logf(PLSDKLogLevel::INFO, kTrackerManagerTag, "Tracker state loaded. isFirstLaunchTracked: {}",
                flag.get<bool>());
  return flag.get<bool>();
}

}  // namespace

PLSDKTrackerManager& PLSDKTrackerManager::getInstance() {
  // Never destroyed: tasks and the SDK's own shutdown may still reach it while statics go.
  static PLSDKTrackerManager* const instance = new PLSDKTrackerManager();
  return *instance;
}

// startTimeMs_ is set on construction, which is the first getInstance call, not on init; every
// delta the manager reports counts from here.
PLSDKTrackerManager::PLSDKTrackerManager() : startTimeMs_(PLSDKMiniAppsflyerUtils::nowMsUtc()) {
  logger().logf(PLSDKLogLevel::INFO, kTrackerManagerTag, "PLSDKTrackerManager instance created.");
  // Read once per process. Only trackFirstLaunched changes the flag afterwards.
  isFirstLaunchTracked_ = readFirstLaunchFlag();
}

void PLSDKTrackerManager::init(const PLSDKConfig& config) {
  std::lock_guard<std::mutex> lock(mutex_);
  config_ = config;
  logger().logf(PLSDKLogLevel::INFO, kTrackerManagerTag, "Tracker Manager initialized.");
  // init may run more than once: the old trackers are dropped and new ones built from the new
  // config, so nothing carries over from a previous init.
  trackers_.clear();
  // Both values are required. Without them the list stays empty: tracking calls then reach no
  // tracker, and trackEventKept returns true.
  if (!config_.appsflyer_dev_key.empty() && !config_.appsflyer_app_id.empty()) {
    trackers_.push_back(
        std::make_shared<PLSDKTrackerAppsflyerManager>(config_.appsflyer_dev_key, config_.appsflyer_app_id));
    logger().logf(PLSDKLogLevel::INFO, kTrackerManagerTag, "AppsFlyer tracker added.");
  } else {
    logger().logf(PLSDKLogLevel::WARN, kTrackerManagerTag,
                  "AppsFlyer dev key or app ID is empty, AppsFlyer tracker not added.");
  }
  for (const auto& tracker : trackers_) {
    // A tracker whose initialize fails stays in trackers_ and still receives later calls; it just
    // doesn't get the user id here.
    if (!tracker->initialize()) {
      logger().logf(PLSDKLogLevel::ERROR, kTrackerManagerTag, "Failed to initialize a tracker.");
      continue;
    }
    logger().logf(PLSDKLogLevel::INFO, kTrackerManagerTag, "Tracker initialized successfully.");
    // Replays a user id that setUserID stored before init, so the order of the two calls does not
    // matter.
    if (!userId_.empty()) {
      tracker->setUserID(userId_);
      logger().logf(PLSDKLogLevel::INFO, kTrackerManagerTag, "User ID set for tracker: {}", userId_);
    }
  }
}

void PLSDKTrackerManager::setUserID(const std::string& userId) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Stored even when no trackers exist yet, so a later init can pass it on.
  userId_ = userId;
  logger().logf(PLSDKLogLevel::INFO, kTrackerManagerTag, "Setting user ID to: {}", userId);
  for (const auto& tracker : trackers_) tracker->setUserID(userId);
}

// A tracker only queues the event in memory; its own threads save and post it.
void PLSDKTrackerManager::trackEvent(const std::string& eventName, const nlohmann::json& params) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& tracker : trackers_) {
    // Each tracker is guarded on its own, so one that throws does not keep the others from
    // receiving the event.
    try {
      tracker->trackEvent(eventName, params);
    } catch (const std::exception& error) {
      logger().logf(PLSDKLogLevel::ERROR, kTrackerManagerTag, "Error tracking event: {}", error.what());
    }
  }
}

bool PLSDKTrackerManager::trackEventKept(const std::string& eventName, const nlohmann::json& params) {
  std::lock_guard<std::mutex> lock(mutex_);
  bool kept = true;
  for (const auto& tracker : trackers_) {
    try {
      // The tracker call comes before "&& kept" so that every tracker is asked even after one
      // fails. Example: the first returns false and the second is still called; the result is
      // false. With no trackers the loop doesn't run and true is returned.
      kept = tracker->trackEventKept(eventName, params, kKeptWait) && kept;
    } catch (const std::exception& error) {
      logger().logf(PLSDKLogLevel::ERROR, kTrackerManagerTag, "Error tracking event: {}", error.what());
      kept = false;
    }
  }
  return kept;
}

void PLSDKTrackerManager::shutdown() {
  std::lock_guard<std::mutex> lock(mutex_);
  logger().logf(PLSDKLogLevel::INFO, kTrackerManagerTag, "Shutting down Tracker Manager.");
  // The config and user id survive shutdown, so a later init rebuilds the trackers and applies the
  // same user id again.
  trackers_.clear();
}

std::string PLSDKTrackerManager::getAdvertisingId() {
  logger().logf(PLSDKLogLevel::INFO, kTrackerManagerTag,
                "Retrieving Advertising ID: Not implemented for PC, returning empty string.");
  // Touches no shared state, so it takes no lock.
  return "";
}

std::string PLSDKTrackerManager::getAppsflyerId() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& tracker : trackers_) {
    // The first tracker of this type answers; any later ones are not asked.
    auto* appsflyer = dynamic_cast<PLSDKTrackerAppsflyerManager*>(tracker.get());
    if (appsflyer == nullptr) continue;
    const std::string id = appsflyer->getAppsflyerUID();
    logger().logf(PLSDKLogLevel::INFO, kTrackerManagerTag, "Retrieving AppsFlyer ID: {}", id);
    return id;
  }
  logger().logf(PLSDKLogLevel::WARN, kTrackerManagerTag, "AppsFlyer tracker not found, returning empty AppsFlyer ID.");
  return "";
}

// Uses system_clock, so the result follows wall-clock changes and can drop if the clock is set
// back.
std::int64_t PLSDKTrackerManager::getDeltaSinceInit() { return PLSDKMiniAppsflyerUtils::nowMsUtc() - startTimeMs_; }

void PLSDKTrackerManager::trackAppLaunched() {
  const std::int64_t timestamp = PLSDKMiniAppsflyerUtils::nowMsUtc();
  logger().logf(PLSDKLogLevel::INFO, kTrackerManagerTag, "Tracking pl_app_launched with timestamp: {}", timestamp);
  trackEvent("pl_app_launched", {{"timestamp", timestamp}});
}

void PLSDKTrackerManager::trackFirstLaunched() {
  // The flag starts from the stored state and becomes true only further down, after a confirmed
  // keep.
  if (isFirstLaunchTracked_) {
    logger().logf(PLSDKLogLevel::INFO, kTrackerManagerTag, "First launch already tracked, skipping.");
    return;
  }
  const std::int64_t timestamp = PLSDKMiniAppsflyerUtils::nowMsUtc();
  logger().logf(PLSDKLogLevel::INFO, kTrackerManagerTag, "Tracking pl_first_launched with timestamp: {}", timestamp);
  // Marked only once the event is saved: a kill before that sends it again at the next start.
  if (!trackEventKept("pl_first_launched", {{"timestamp", timestamp}})) {
    logger().logf(PLSDKLogLevel::WARN, kTrackerManagerTag,
                  "pl_first_launched is not saved yet; the next start tracks it again.");
    return;
  }
  // Set only after every tracker kept the event, and stored under trackerState so that the next
  // process's constructor reads true.
  isFirstLaunchTracked_ = true;
  PLSDKUtils::saveSdkValue(kStateKey, {{kFirstLaunchFlag, true}});
}

void PLSDKTrackerManager::trackTimedEvent(const std::string& eventName) {
  const std::int64_t timestamp = PLSDKMiniAppsflyerUtils::nowMsUtc();
  // Read separately from the timestamp, so the two values come from slightly different clock
  // reads.
  const std::int64_t delta = getDeltaSinceInit();
  logger().logf(PLSDKLogLevel::INFO, kTrackerManagerTag, "Tracking {} with delta: {}, timestamp: {}", eventName, delta,
                timestamp);
  trackEvent(eventName, {{"delta", delta}, {"timestamp", timestamp}});
}

void PLSDKTrackerManager::trackLoginScreenOpened() {
  const std::int64_t timestamp = PLSDKMiniAppsflyerUtils::nowMsUtc();
  // Remembered so that trackLogin can measure the time from this screen to the login; each new
  // opening overwrites it.
  loginScreenOpenedAtMs_ = timestamp;
  const std::int64_t delta = getDeltaSinceInit();
  logger().logf(PLSDKLogLevel::INFO, kTrackerManagerTag,
                "Tracking pl_login_screen_opened with delta: {}, timestamp: {}", delta, timestamp);
  trackEvent("pl_login_screen_opened", {{"delta", delta}, {"timestamp", timestamp}});
}

void PLSDKTrackerManager::trackExchangeAuthCodeApiCall() { trackTimedEvent("pl_exchange_auth_code_api_call"); }

void PLSDKTrackerManager::trackExchangeAuthCodeApiCallSuccess() {
  trackTimedEvent("pl_exchange_auth_code_api_call_success");
}

void PLSDKTrackerManager::trackExchangeAuthCodeApiCallFail() { trackTimedEvent("pl_exchange_auth_code_api_call_fail"); }

void PLSDKTrackerManager::trackGetBasicInfoApiCall() { trackTimedEvent("pl_get_basic_info_api_call"); }

void PLSDKTrackerManager::trackGetBasicInfoApiCallSuccess() { trackTimedEvent("pl_get_basic_info_api_call_success"); }

void PLSDKTrackerManager::trackGetBasicInfoApiCallFail() { trackTimedEvent("pl_get_basic_info_api_call_fail"); }

void PLSDKTrackerManager::trackLogin(const std::string& userId, const std::string& type) {
  const std::int64_t timestamp = PLSDKMiniAppsflyerUtils::nowMsUtc();
  const std::int64_t delta = getDeltaSinceInit();
  // Zero means that the login screen was not opened in this process.
  const std::int64_t openedAt = loginScreenOpenedAtMs_;
  std::int64_t deltaLogin = 0;
  if (openedAt != 0) {
    // Example: opened at 1000 and logged in at 4500 gives a delta_login of 3500.
    deltaLogin = timestamp - openedAt;
  } else {
    logger().logf(PLSDKLogLevel::WARN, kTrackerManagerTag,
                  "Login screen opened timestamp not set, delta_login will be 0.");
  }
  logger().logf(PLSDKLogLevel::INFO, kTrackerManagerTag,
                "Tracking af_login with delta: {}, timestamp: {}, delta_login: {}, pl_user_id: {}, pl_type: {}", delta,
                timestamp, deltaLogin, userId, type);
  // The user id only goes into the event parameters; this does not call setUserID on the trackers.
  trackEvent("af_login", {{"delta", delta},
                          {"timestamp", timestamp},
                          {"delta_login", deltaLogin},
                          {"pl_user_id", userId},
                          {"pl_type", type}});
}

}  // namespace PelmorSDKPC
