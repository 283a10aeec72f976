// The AppsFlyer back end "API(mini-s2s)": the SDK's own server-to-server tracking client with the
// platform "nativepc". The event "__plsdk_session" (exactly) is a session report, its parameters
// dropped; every other name an in-app event.
//
// Threads: initialize, setUserID and shutdown run under the tracker manager's lock; trackEvent on
// its tasks, at the same time as each other. The client serialises what reaches it.
#pragma once

#include <atomic>

#include "sdk/tracking/appsflyer/plsdk_tracker_appsflyer_provider.h"
#include "sdk/tracking/client/plsdk_mini_appsflyer_client.h"

namespace PelmorSDKPC {

class PLSDKTrackerAppsflyerProviderApi : public PLSDKTrackerAppsflyerProvider {
 public:
  bool initialize(const std::string& devKey, const std::string& appId) override;
  void shutdown() override;
  void setUserID(const std::string& userId) override;
  void trackEvent(const std::string& eventName, const nlohmann::json& params) override;
  bool trackEventKept(const std::string& eventName, const nlohmann::json& params,
                      std::chrono::milliseconds wait) override;
  // The client's custom device id, initialised or not.
  std::string getAppsflyerUID() override;

 private:
  // Hands the event to the client; true when it took it.
  bool report(const std::string& eventName, const nlohmann::json& params);

  std::string devKey_;
  std::string appId_;
  std::atomic<bool> initialized_{false};
  PLSDKMiniAppsflyerClient client_;
};

}  // namespace PelmorSDKPC
