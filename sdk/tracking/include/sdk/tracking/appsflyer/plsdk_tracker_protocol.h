// What the tracker manager asks of every tracker.
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

namespace PelmorSDKPC {

class PLSDKTrackerProtocol {
 public:
  virtual ~PLSDKTrackerProtocol() = default;
  virtual bool initialize() = 0;
  virtual void setUserID(const std::string& userId) = 0;
  virtual void trackEvent(const std::string& eventName, const nlohmann::json& params) = 0;
  // trackEvent, then waits until the event is kept where the next start finds it; false when it
  // was refused or is not kept within the wait.
  virtual bool trackEventKept(const std::string& eventName, const nlohmann::json& params,
                              std::chrono::milliseconds wait) = 0;
};

}  // namespace PelmorSDKPC
