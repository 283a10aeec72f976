// The SDK's whole surface. Call order: setLoginCallback (and setLogCallback), then init; the
// rest waits for a successful init callback. Every call logs one INFO line under "PelmorSDK" and
// is handed to the SDK's manager; outcomes come back through the callbacks or the log only.
//
// Threads: the init callback runs on the SDK's initialisation thread (at once on the caller's
// when already initialised); login results on a request thread, refusals at once on the
// caller's; the log callback on whichever thread writes the line.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "pelmorsdkpc/plsdk_export.h"
#include "pelmorsdkpc/plsdk_types.h"

namespace PelmorSDKPC {

class PLSDK_API PelmorSDK {
 public:
  // The custom URL scheme the SDK registers for the executable; sign-in returns through it.
  static const char* const URL_SCHEME;

  static void init(const std::string& configPath, const PLSDKInitCallback& callback);
  static void login();
  static void loginGame(const std::string& appKey, const PLSDKGameLoginCallback& callback);
  static void logout();
  static void setLoginCallback(const PLSDKLoginCallback& callback);
  static void setLogCallback(const PLSDKLogLineCallback& callback);
  static void handleUrlCallback(const std::string& url);
  static void initiatePayment(const std::string& serverId, const std::string& characterId);
  static void trackEvent(const std::string& name, const nlohmann::json& params);
  static void shutdown();

  // No state: assignment changes nothing.
  PelmorSDK& operator=(const PelmorSDK& other);
  PelmorSDK& operator=(PelmorSDK&& other);
};

}  // namespace PelmorSDKPC
