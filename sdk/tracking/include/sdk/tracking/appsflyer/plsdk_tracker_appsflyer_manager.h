// The AppsFlyer tracker: forwards to its provider once the provider has initialised. Shared by
// the tracker manager's list and the track tasks; the last one to let go shuts the provider down.
//
// Threads: initialize and setUserID run under the tracker manager's lock, before or between the
// tasks that call trackEvent; getAppsflyerUID under that lock too.
#pragma once

#include <atomic>
#include <memory>

#include "sdk/tracking/appsflyer/plsdk_tracker_appsflyer_provider.h"
#include "sdk/tracking/appsflyer/plsdk_tracker_protocol.h"

namespace PelmorSDKPC {

class PLSDKTrackerAppsflyerManager : public PLSDKTrackerProtocol {
 public:
  PLSDKTrackerAppsflyerManager(const std::string& devKey, const std::string& appId);
  ~PLSDKTrackerAppsflyerManager() override;
  PLSDKTrackerAppsflyerManager(const PLSDKTrackerAppsflyerManager&) = delete;
  PLSDKTrackerAppsflyerManager& operator=(const PLSDKTrackerAppsflyerManager&) = delete;

  bool initialize() override;
  void setUserID(const std::string& userId) override;
  void trackEvent(const std::string& eventName, const nlohmann::json& params) override;
  bool trackEventKept(const std::string& eventName, const nlohmann::json& params,
                      std::chrono::milliseconds wait) override;
  // Empty until initialised.
  std::string getAppsflyerUID();

 private:
  void ensureProviderCreated();
  // True when events can go to the provider; else the event is ignored with a warning.
  bool readyFor(const std::string& eventName);

  const std::string devKey_;
  const std::string appId_;
  std::string userId_;
  std::atomic<bool> initialized_{false};
  std::unique_ptr<PLSDKTrackerAppsflyerProvider> provider_;
};

}  // namespace PelmorSDKPC
