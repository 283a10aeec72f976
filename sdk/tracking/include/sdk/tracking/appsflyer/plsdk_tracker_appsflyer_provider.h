// An AppsFlyer back end of the AppsFlyer tracker.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace PelmorSDKPC {

// A pure interface with no data: the AppsFlyer tracker holds one through a unique_ptr, and the
// mini-s2s API class is one of its back ends.
class PLSDKTrackerAppsflyerProvider {
 public:
  virtual ~PLSDKTrackerAppsflyerProvider() = default;
  virtual bool initialize(const std::string& devKey, const std::string& appId) = 0;
  virtual void shutdown() = 0;
  virtual void setUserID(const std::string& userId) = 0;
  virtual void trackEvent(const std::string& eventName, const nlohmann::json& params) = 0;
  virtual std::string getAppsflyerUID() = 0;
};

}  // namespace PelmorSDKPC
