/*
 * Keeps the per-installation tracking state and feeds requests to the dispatcher, all under one
 * mutex. initialize loads the state file, makes and saves a custom device id on the first run,
 * starts the dispatcher with it, and asks for a first_open unless the file records one as
 * accepted. Sessions and in-app events each ask for a first_open before queuing their own job.
 * shutdown stops the dispatcher and copies its first_open result back into the state file; this is
 * the only place here where that flag is written.
 */
#include "sdk/tracking/client/plsdk_mini_appsflyer_client.h"

#include "sdk/base/log/plsdk_logger.h"
#include "sdk/tracking/state/plsdk_tracking_files.h"
#include "sdk/tracking/utils/plsdk_mini_appsflyer_utils.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kMiniAppsflyerClientTag = "PLSDKMiniAppsflyerClient";

}  // namespace

PLSDKMiniAppsflyerClient::PLSDKMiniAppsflyerClient(const PLSDKMiniAppsflyerDispatcherLimits& limits)
    : dispatcher_(limits) {}

bool PLSDKMiniAppsflyerClient::initialize(const std::string& devKey, const std::string& appId,
                                          const std::string& platform) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (initialized_) {
    logger().logf(PLSDKLogLevel::INFO, kMiniAppsflyerClientTag, "Already initialized. Skipping.");
    return true;
  }
  if (devKey.empty() || appId.empty() || platform.empty()) {
    logger().logf(PLSDKLogLevel::ERROR, kMiniAppsflyerClientTag,
                  "initialize failed: devKey/appId/platform must not be empty.");
    return false;
  }
  devKey_ = devKey;
  appId_ = appId;
  platform_ = platform;
  // A false load still leaves a fresh state, so the client goes on with a new device id and no
  // first_open recorded.
  if (!stateStore_.load(trackingDataDirectory(), appId_)) {
    logger().logf(PLSDKLogLevel::WARN, kMiniAppsflyerClientTag,
                  "State store load failed. Continuing with empty state.");
  }
  PLSDKMiniAppsflyerState& state = stateStore_.state();
  if (state.customDeviceId.empty()) {
    state.customDeviceId = PLSDKMiniAppsflyerUtils::generateUuid();
    if (state.customDeviceId.empty()) {
      logger().logf(PLSDKLogLevel::ERROR, kMiniAppsflyerClientTag, "Failed to generate custom_device_id.");
      return false;
    }
    // Saved at once so that the next run loads this id rather than making another.
    stateStore_.save();
  }
  if (!dispatcher_.initialize(devKey_, appId_, platform_, state.customDeviceId)) {
    logger().logf(PLSDKLogLevel::ERROR, kMiniAppsflyerClientTag, "Dispatcher initialize failed.");
    return false;
  }
  // Hands over a customer id that was set before initialize.
  dispatcher_.setCustomerUserId(customerUserId_);
  if (!state.firstOpenSent) dispatcher_.enqueueEnsureFirstOpen();
  initialized_ = true;
  logger().logf(PLSDKLogLevel::INFO, kMiniAppsflyerClientTag,
                "Initialized. appId={} platform={} first_open_sent={} custom_device_id_present={}", appId_, platform_,
                state.firstOpenSent, !state.customDeviceId.empty());
  return true;
}

void PLSDKMiniAppsflyerClient::ensureFirstOpen() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!initialized_) {
    logger().logf(PLSDKLogLevel::WARN, kMiniAppsflyerClientTag, "ensureFirstOpen skipped: not initialized.");
    return;
  }
  if (!stateStore_.state().firstOpenSent) dispatcher_.enqueueEnsureFirstOpen();
}

bool PLSDKMiniAppsflyerClient::reportSession() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!initialized_) {
    logger().logf(PLSDKLogLevel::WARN, kMiniAppsflyerClientTag, "reportSession skipped: not initialized.");
    return false;
  }
  // This costs nothing once first_open is accepted or blocked. Otherwise the dispatcher holds the
  // session back until first_open settles.
  dispatcher_.enqueueEnsureFirstOpen();
  dispatcher_.enqueueSession();
  return true;
}

bool PLSDKMiniAppsflyerClient::reportInappEvent(const std::string& eventName, const nlohmann::json& params) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!initialized_) {
    logger().logf(PLSDKLogLevel::WARN, kMiniAppsflyerClientTag, "reportInappEvent skipped: not initialized.");
    return false;
  }
  if (eventName.empty()) {
    logger().logf(PLSDKLogLevel::WARN, kMiniAppsflyerClientTag, "reportInappEvent skipped: eventName is empty.");
    return false;
  }
  dispatcher_.enqueueEnsureFirstOpen();
  return dispatcher_.enqueueInappEvent(eventName, params);
}

bool PLSDKMiniAppsflyerClient::waitUntilSaved(std::chrono::milliseconds wait) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The client mutex is held for the whole wait, so other calls on this client block until it
  // returns.
  return initialized_ && dispatcher_.waitUntilSaved(wait);
}

void PLSDKMiniAppsflyerClient::setCustomerUserId(const std::string& customerUserId) {
  std::lock_guard<std::mutex> lock(mutex_);
  customerUserId_ = customerUserId;
  dispatcher_.setCustomerUserId(customerUserId);
}

std::string PLSDKMiniAppsflyerClient::getCustomDeviceId() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Readable before initialize; it is empty until a state file was loaded or an id was made.
  return stateStore_.state().customDeviceId;
}

void PLSDKMiniAppsflyerClient::shutdown() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Stopped first: a first_open accepted while the worker ends is recorded as well.
  dispatcher_.shutdown();
  // The dispatcher keeps its own first_open flag in the queue file; the state file's copy is
  // brought up to date only here.
  if (dispatcher_.isFirstOpenSent() && !stateStore_.state().firstOpenSent) {
    stateStore_.state().firstOpenSent = true;
    stateStore_.save();
  }
  initialized_ = false;
}

}  // namespace PelmorSDKPC
