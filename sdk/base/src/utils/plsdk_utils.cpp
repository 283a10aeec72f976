/*
 * Platform-neutral front of the device and app queries: each method except the two directory
 * lookups logs one INFO line and forwards to PLSDKUtilsWindows, while the OS name is the fixed
 * "Windows". launchBrowser logs the URL through maskUrl and hands the unmasked URL on.
 */
#include "sdk/base/utils/plsdk_utils.h"

#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/utils/plsdk_utils_windows.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kUtilsTag = "PLSDKUtils";

// The message goes in as an argument to "{}", so braces in it are never read as format fields.
void logInfo(const char* message) { PLSDKLogger::getInstance()->logf(PLSDKLogLevel::INFO, kUtilsTag, "{}", message); }

}  // namespace

std::string PLSDKUtils::getAppVersion() {
  logInfo("Attempting to retrieve application version.");
  return PLSDKUtilsWindows::getAppVersion();
}

std::string PLSDKUtils::getDeviceModel() {
  logInfo("Retrieving device model.");
  return PLSDKUtilsWindows::getDeviceModel();
}

std::string PLSDKUtils::getDeviceName() {
  logInfo("Retrieving device name.");
  return PLSDKUtilsWindows::getDeviceName();
}

std::string PLSDKUtils::getDeviceNetwork() {
  logInfo("Retrieving device network.");
  return PLSDKUtilsWindows::getDeviceNetwork();
}

std::string PLSDKUtils::getDeviceOS() {
  logInfo("Retrieving device OS.");
  logInfo("Device OS: Windows");
  return "Windows";
}

std::string PLSDKUtils::getDeviceResolution() {
  logInfo("Retrieving device resolution.");
  return PLSDKUtilsWindows::getDeviceResolution();
}

std::string PLSDKUtils::getExecutableDirectory() { return PLSDKUtilsWindows::getExecutableDirectory(); }

std::string PLSDKUtils::getSdkDataDirectory() { return PLSDKUtilsWindows::getSdkDataDirectory(); }

void PLSDKUtils::launchBrowser(const std::string& url) {
  // The sign-in and payment URLs carry keys and nonces: their values are masked.
  PLSDKLogger::getInstance()->logf(PLSDKLogLevel::INFO, kUtilsTag, "Launching browser with URL: {}", maskUrl(url));
  // Only the log line is masked; the browser gets the full URL with its parameters.
  PLSDKUtilsWindows::launchBrowser(url);
}

}  // namespace PelmorSDKPC
