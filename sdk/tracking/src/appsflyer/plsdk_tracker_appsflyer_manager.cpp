/*
 * Wraps the tracking provider, which is created lazily. initialize makes the provider, hands it
 * the dev key and app id, and only then lets events and the UID through. A user id set before
 * initialize is kept and applied once the provider is up; later ones also go straight to the
 * provider. Every event call passes through readyFor, which drops the event with a warning until
 * initialize has succeeded.
 */
#include "sdk/tracking/appsflyer/plsdk_tracker_appsflyer_manager.h"

#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/log/plsdk_secret_mask.h"
#include "sdk/tracking/appsflyer/plsdk_tracker_appsflyer_provider_api.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kTrackerAppsflyerManagerTag = "PLSDKTrackerAppsflyerManager";

}  // namespace

PLSDKTrackerAppsflyerManager::PLSDKTrackerAppsflyerManager(const std::string& devKey, const std::string& appId)
    : devKey_(devKey), appId_(appId) {
  // The dev key signs every post: never in a log in the clear.
  logger().logf(PLSDKLogLevel::INFO, kTrackerAppsflyerManagerTag,
                "AppsFlyer Tracker instance created with devKey: {} and appId: {}", maskSecret(devKey_), appId_);
}

PLSDKTrackerAppsflyerManager::~PLSDKTrackerAppsflyerManager() {
  logger().logf(PLSDKLogLevel::INFO, kTrackerAppsflyerManagerTag, "AppsFlyer Tracker instance destroyed.");
  // The provider's shutdown stops its client; it does nothing when the provider never initialized.
  if (provider_) provider_->shutdown();
}

void PLSDKTrackerAppsflyerManager::ensureProviderCreated() {
  // The provider is made once. After a failed initialize it is kept, so a later call retries on
  // the same object.
  if (provider_) return;
  provider_ = std::make_unique<PLSDKTrackerAppsflyerProviderApi>();
  logger().logf(PLSDKLogLevel::INFO, kTrackerAppsflyerManagerTag, "ensureProviderCreated: provider={}",
                "API(mini-s2s)");
}

bool PLSDKTrackerAppsflyerManager::initialize() {
  ensureProviderCreated();
  if (initialized_) {
    logger().logf(PLSDKLogLevel::INFO, kTrackerAppsflyerManagerTag, "Already initialized. Skipping.");
    return true;
  }
  initialized_ = provider_->initialize(devKey_, appId_);
  if (!initialized_) {
    logger().logf(PLSDKLogLevel::ERROR, kTrackerAppsflyerManagerTag, "Provider initialization failed.");
    return false;
  }
  // A user id set before the first initialize only reached userId_, because no provider existed
  // then.
  if (!userId_.empty()) provider_->setUserID(userId_);
  logger().logf(PLSDKLogLevel::INFO, kTrackerAppsflyerManagerTag, "AppsFlyer tracker initialized via provider.");
  return true;
}

void PLSDKTrackerAppsflyerManager::setUserID(const std::string& userId) {
  userId_ = userId;
  logger().logf(PLSDKLogLevel::INFO, kTrackerAppsflyerManagerTag, "AppsFlyer user ID set to: {}", userId);
  if (provider_) provider_->setUserID(userId);
}

void PLSDKTrackerAppsflyerManager::trackEvent(const std::string& eventName, const nlohmann::json& params) {
  if (readyFor(eventName)) provider_->trackEvent(eventName, params);
}

bool PLSDKTrackerAppsflyerManager::trackEventKept(const std::string& eventName, const nlohmann::json& params,
                                                  std::chrono::milliseconds wait) {
  // Returns false at once, without waiting, when not ready. Otherwise it returns the provider's
  // answer on whether the event reached the saved queue within wait.
  return readyFor(eventName) && provider_->trackEventKept(eventName, params, wait);
}

bool PLSDKTrackerAppsflyerManager::readyFor(const std::string& eventName) {
  if (initialized_ && provider_) return true;
  logger().logf(PLSDKLogLevel::WARN, kTrackerAppsflyerManagerTag, "Not initialized. Ignoring trackEvent: {}",
                eventName);
  return false;
}

std::string PLSDKTrackerAppsflyerManager::getAppsflyerUID() {
  // The UID is whatever the provider returns; it is empty until initialize has succeeded.
  if (initialized_ && provider_) return provider_->getAppsflyerUID();
  logger().logf(PLSDKLogLevel::WARN, kTrackerAppsflyerManagerTag, "Not initialized. Returning empty AppsFlyer UID.");
  return "";
}

}  // namespace PelmorSDKPC
