// What the tracker manager asks of every tracker.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace PelmorSDKPC {

class PLSDKTrackerProtocol {
 public:
  virtual ~PLSDKTrackerProtocol() = default;
  virtual bool initialize() = 0;
  virtual void setUserID(const std::string& userId) = 0;
  virtual void trackEvent(const std::string& eventName, const nlohmann::json& params) = 0;
};

}  // namespace PelmorSDKPC
