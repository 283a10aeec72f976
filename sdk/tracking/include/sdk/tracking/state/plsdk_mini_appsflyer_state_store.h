// The tracking client's per-app state file, appsflyer_state_<app id>.json in the SDK data folder:
// the installation's custom device id and whether the first open was accepted. No lock of its
// own: the tracking client calls it under the client's lock.
#pragma once

#include <string>

namespace PelmorSDKPC {

struct PLSDKMiniAppsflyerState {
  std::string customDeviceId;  // "custom_device_id"; empty until made
  bool firstOpenSent = false;  // "first_open_sent"
};

class PLSDKMiniAppsflyerStateStore {
 public:
  // Reads the app's file in the folder. True when it was read or is not there (a fresh state);
  // false for an empty app id (nothing changes) or a file that does not parse (a fresh state).
  bool load(const std::string& folder, const std::string& appId);
  // Replaces the file atomically with the state; false before load or when it cannot be written.
  bool save();

  PLSDKMiniAppsflyerState& state() { return state_; }
  const std::string& filePath() const { return filePath_; }

 private:
  std::string filePath_;
  PLSDKMiniAppsflyerState state_;
};

}  // namespace PelmorSDKPC
