/*
 * Implements the public static facade. Each call writes one INFO line tagged "PelmorSDK" and
 * passes its arguments unchanged to the process-wide PLSDKSdkManager, which does the work and
 * reports back through the callbacks. The app key and URL are logged through the secret-masking
 * helpers, while the config path and the server and character ids are logged as given. Only
 * trackEvent catches exceptions.
 */
#include "pelmorsdkpc/pelmor_sdk.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/log/plsdk_secret_mask.h"
#include "sdk/base/settings/plsdk_settings.h"
#include "sdk/core/manager/plsdk_sdk_manager.h"

namespace PelmorSDKPC {
namespace {

const char* const kTag = "PelmorSDK";

// Looked up again on every call; this file keeps no pointer to the manager.
PLSDKSdkManager* manager() { return PLSDKSdkManager::getInstance(); }

}  // namespace

// Points at the settings constant itself, so the exported symbol and the scheme the SDK uses share
// one definition.
const char* const PelmorSDK::URL_SCHEME = Settings::Interface::kUrlScheme;

void PelmorSDK::init(const std::string& configPath, const PLSDKInitCallback& callback) {
  logger().logf(PLSDKLogLevel::INFO, kTag, "Initializing SDK with config path: {}", configPath);
  manager()->init(configPath, callback);
}

void PelmorSDK::login() {
  logger().logf(PLSDKLogLevel::INFO, kTag, "Initiating login flow.");
  manager()->login();
}

void PelmorSDK::loginGame(const std::string& appKey, const PLSDKGameLoginCallback& callback) {
  logger().logf(PLSDKLogLevel::INFO, kTag, "Initiating game login flow for appKey: {}", maskSecret(appKey));
  manager()->loginGame(appKey, callback);
}

void PelmorSDK::logout() {
  logger().logf(PLSDKLogLevel::INFO, kTag, "Initiating logout.");
  manager()->logout();
}

void PelmorSDK::setLoginCallback(const PLSDKLoginCallback& callback) {
  logger().logf(PLSDKLogLevel::INFO, kTag, "Setting login callback.");
  manager()->setLoginCallback(callback);
}

void PelmorSDK::setLogCallback(const PLSDKLogLineCallback& callback) {
  logger().logf(PLSDKLogLevel::INFO, kTag, "Setting log callback.");
  manager()->setLogCallback(callback);
}

void PelmorSDK::handleUrlCallback(const std::string& url) {
  logger().logf(PLSDKLogLevel::INFO, kTag, "Handling URL callback: {}", maskUrlSecrets(url));
  manager()->handleUrlCallback(url);
}

void PelmorSDK::initiatePayment(const std::string& serverId, const std::string& characterId) {
  logger().logf(PLSDKLogLevel::INFO, kTag, "Initiating payment for server: {}, character: {}", serverId, characterId);
  manager()->initiatePayment(serverId, characterId);
}

// Tracking failures stay in the SDK's log: the host never sees an exception from here.
void PelmorSDK::trackEvent(const std::string& name, const nlohmann::json& params) {
  try {
    logger().logf(PLSDKLogLevel::INFO, kTag, "Tracking event: {}", name);
    manager()->trackEvent(name, params);
  } catch (const std::exception& error) {
    // Logging can throw as well, so the inner catch stops that from escaping; the outer catch
    // (...) covers exceptions not derived from std::exception.
    try {
      logger().logf(PLSDKLogLevel::ERROR, kTag, "Error tracking event: {}", error.what());
    } catch (...) {
    }
  } catch (...) {
  }
}

void PelmorSDK::shutdown() {
  logger().logf(PLSDKLogLevel::INFO, kTag, "Shutting down SDK.");
  manager()->shutdown();
}

PelmorSDK& PelmorSDK::operator=(const PelmorSDK&) { return *this; }

// Forwards to the copy assignment; since the class has no members, both leave the object as it
// was.
PelmorSDK& PelmorSDK::operator=(PelmorSDK&& other) { return *this = static_cast<const PelmorSDK&>(other); }

}  // namespace PelmorSDKPC
