// The SDK's one place for machine and process facts, opening the browser, the small key/value
// state file sdk_state.json, URL encoding and decoding, and masking values for log lines.
// Everything is static and keeps nothing between calls; none of it throws.
//
// Threads: any operation may run on any thread. loadSdkValue and saveSdkValue take no lock, so
// their callers run them one at a time (two saves at once may lose one update; each save still
// replaces the file whole, so a reader never sees half of one).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace PelmorSDKPC {

class PLSDKUtils {
 public:
  // Device facts, logged and taken from PLSDKUtilsWindows (with its defaults).
  static std::string getAppVersion();
  static std::string getDeviceModel();
  static std::string getDeviceName();
  static std::string getDeviceNetwork();
  static std::string getDeviceOS();  // always "Windows"
  static std::string getDeviceResolution();
  static std::string getExecutableDirectory();
  static std::string getSdkDataDirectory();
  static void launchBrowser(const std::string& url);

  // The entry's stored value; null when missing, unreadable or broken.
  static nlohmann::json loadSdkValue(const std::string& key);
  // Sets the entry, keeping the others, and replaces the file whole (a temporary file renamed
  // over it); false when the new file could not be written, the old one then kept.
  static bool saveSdkValue(const std::string& key, const nlohmann::json& value);

  // Letters, digits and "-_.~" kept, every other byte as "%XX" (upper-case hex).
  static std::string urlEncode(const std::string& value);
  // "%XX" and "+" decoded; malformed "%" sequences kept as they are.
  static std::string urlDecode(const std::string& value);
  // The value as maskSecret masks it.
  static std::string maskValue(const std::string& value);
  // The URL with each value of its query and fragment masked, for log lines.
  static std::string maskUrl(const std::string& url);
};

}  // namespace PelmorSDKPC
