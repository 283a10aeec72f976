/*
 * Maps tracker calls onto the mini client. initialize checks the keys, starts the client on
 * platform "nativepc" and asks for a first_open. Every event then goes through report, which
 * routes the reserved session name to the session path and everything else as an in-app event.
 * Nothing is sent until initialize has succeeded, and shutdown does nothing before then.
 */
#include "sdk/tracking/appsflyer/plsdk_tracker_appsflyer_provider_api.h"

#include "sdk/base/log/plsdk_logger.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kTrackerAppsflyerProviderApiTag = "PLSDKTrackerAppsflyerProviderApi";
// This one event name is reported as a session, not as an in-app event.
constexpr const char* kSessionEvent = "__plsdk_session";

}  // namespace

bool PLSDKTrackerAppsflyerProviderApi::initialize(const std::string& devKey, const std::string& appId) {
  if (initialized_) {
    logger().logf(PLSDKLogLevel::INFO, kTrackerAppsflyerProviderApiTag, "Already initialized. Skipping.");
    return true;
  }
  if (devKey.empty() || appId.empty()) {
    logger().logf(PLSDKLogLevel::ERROR, kTrackerAppsflyerProviderApiTag,
                  "initialize failed: devKey/appId must not be empty.");
    return false;
  }
  devKey_ = devKey;
  appId_ = appId;
  if (!client_.initialize(devKey_, appId_, "nativepc")) {
    logger().logf(PLSDKLogLevel::ERROR, kTrackerAppsflyerProviderApiTag,
                  "Mini AppsFlyer client initialization failed.");
    return false;
  }
  // Client initialize already queues a first_open when its state file records none as accepted.
  // This request merges into that queued job rather than adding a second one.
  client_.ensureFirstOpen();
  initialized_ = true;
  logger().logf(PLSDKLogLevel::INFO, kTrackerAppsflyerProviderApiTag,
                "AppsFlyer API provider initialized (mini-s2s). appId={}", appId_);
  return true;
}

void PLSDKTrackerAppsflyerProviderApi::shutdown() {
  if (!initialized_) return;
  client_.shutdown();
  initialized_ = false;
  logger().logf(PLSDKLogLevel::INFO, kTrackerAppsflyerProviderApiTag, "AppsFlyer API provider shutdown.");
}

void PLSDKTrackerAppsflyerProviderApi::setUserID(const std::string& userId) {
  // Forwarded even before initialize: the client keeps the id and hands it to its dispatcher when
  // that starts.
  client_.setCustomerUserId(userId);
  logger().logf(PLSDKLogLevel::INFO, kTrackerAppsflyerProviderApiTag, "setUserID called: {}", userId);
}

void PLSDKTrackerAppsflyerProviderApi::trackEvent(const std::string& eventName, const nlohmann::json& params) {
  report(eventName, params);
}

bool PLSDKTrackerAppsflyerProviderApi::trackEventKept(const std::string& eventName, const nlohmann::json& params,
                                                      std::chrono::milliseconds wait) {
  // True only when the event was queued and a queue-file write covering it succeeded within wait.
  // A rejected event returns false at once without waiting.
  return report(eventName, params) && client_.waitUntilSaved(wait);
}

bool PLSDKTrackerAppsflyerProviderApi::report(const std::string& eventName, const nlohmann::json& params) {
  if (!initialized_) {
    logger().logf(PLSDKLogLevel::WARN, kTrackerAppsflyerProviderApiTag,
                  "Provider not initialized. Ignoring trackEvent: {}", eventName);
    return false;
  }
  if (eventName == kSessionEvent) return client_.reportSession();
  return client_.reportInappEvent(eventName, params);
}

// The UID is the custom device id the client generated and keeps in its state file.
std::string PLSDKTrackerAppsflyerProviderApi::getAppsflyerUID() { return client_.getCustomDeviceId(); }

}  // namespace PelmorSDKPC
