/*
 * Loads and saves the per-app tracking state, a custom device id and whether first open was sent,
 * as a small JSON file in the given folder. load must come first: it sets filePath_ from the
 * folder and app id, and save writes to that path through an atomic file write. A missing file
 * counts as a fresh start and a successful load; a file that can't be parsed resets the state and
 * makes load return false.
 */
#include "sdk/tracking/state/plsdk_mini_appsflyer_state_store.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "sdk/base/files/plsdk_atomic_file.h"
#include "sdk/base/json/plsdk_bounded_json.h"
#include "sdk/base/log/plsdk_logger.h"
#include "sdk/tracking/state/plsdk_tracking_files.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kMiniAppsflyerStateStoreTag = "PLSDKMiniAppsflyerStateStore";

}  // namespace

bool PLSDKMiniAppsflyerStateStore::load(const std::string& folder, const std::string& appId) {
  PLSDKLogger* logger = PLSDKLogger::getInstance();
  if (appId.empty()) {
    logger->logf(PLSDKLogLevel::ERROR, kMiniAppsflyerStateStoreTag, "load failed: appId is empty.");
    return false;
  }
  // The path is set before reading, so even after a failed parse a later save can overwrite the
  // bad file with the current state.
  filePath_ = trackingFilePath(folder, "appsflyer_state_", appId);
  const std::optional<std::string> text = readWholeFile(filePath_);
  if (!text) {
    logger->logf(PLSDKLogLevel::INFO, kMiniAppsflyerStateStoreTag, "State file not found. Starting fresh. path={}",
                 filePath_);
    // A missing file returns true with defaults: no device id, and first open not sent.
    state_ = {};
    return true;
  }
  try {
    const nlohmann::json root = parseBoundedJson(*text);
    PLSDKMiniAppsflyerState loaded;
    // Missing keys take the defaults, but a key holding the wrong JSON type makes value() throw,
    // which sends control to the catch.
    loaded.customDeviceId = root.value("custom_device_id", std::string());
    loaded.firstOpenSent = root.value("first_open_sent", false);
    // Built in a local first, so a throw partway through leaves state_ to the reset in the catch
    // and never half-updated.
    state_ = loaded;
  } catch (const std::exception& error) {
    logger->logf(PLSDKLogLevel::ERROR, kMiniAppsflyerStateStoreTag, "Failed to parse state file. path={} err={}",
                 filePath_, error.what());
    state_ = {};
    return false;
  }
  logger->logf(PLSDKLogLevel::INFO, kMiniAppsflyerStateStoreTag,
               "Loaded state. path={} custom_device_id_present={} first_open_sent={}", filePath_,
               !state_.customDeviceId.empty(), state_.firstOpenSent);
  return true;
}

bool PLSDKMiniAppsflyerStateStore::save() {
  PLSDKLogger* logger = PLSDKLogger::getInstance();
  // filePath_ is set only by a load call with a non-empty appId.
  if (filePath_.empty()) {
    logger->logf(PLSDKLogLevel::ERROR, kMiniAppsflyerStateStoreTag,
                 "save failed: filePath is empty (did you call load?).");
    return false;
  }
  std::string text;
  try {
    text =
        nlohmann::json{{"custom_device_id", state_.customDeviceId}, {"first_open_sent", state_.firstOpenSent}}.dump(2);
  } catch (const std::exception& error) {
    logger->logf(PLSDKLogLevel::ERROR, kMiniAppsflyerStateStoreTag, "save failed: exception. path={} err={}", filePath_,
                 error.what());
    return false;
  }
  // An empty string means the write succeeded; any other string is the error text.
  const std::string error = writeFileAtomically(filePath_, text);
  if (!error.empty()) {
    logger->logf(PLSDKLogLevel::ERROR, kMiniAppsflyerStateStoreTag, "save failed: cannot open file. path={} ({})",
                 filePath_, error);
    return false;
  }
  logger->logf(PLSDKLogLevel::INFO, kMiniAppsflyerStateStoreTag, "Saved state. path={}", filePath_);
  return true;
}

}  // namespace PelmorSDKPC
