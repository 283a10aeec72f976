// Facts about the machine and the process, read through the Win32 API, each falling back to a
// fixed default when the system does not give it; and opening a URL with the shell.
//
// Threads: nothing is kept; every operation may run on any thread at any time.
#pragma once

#include <string>

#include "win32/types.h"

namespace PelmorSDKPC {

class PLSDKUtilsWindows {
 public:
  // The host executable's file version "a.b.c.d"; "1.0.0" without one.
  static std::string getAppVersion();
  // BIOS manufacturer and product name from the registry; "Unknown Model" without them.
  static std::string getDeviceModel();
  // The NetBIOS computer name; "Unknown Device" without one.
  static std::string getDeviceName();
  // "wifi", "ethernet" or "cellular" by the up adapters with an address; "unknown" otherwise.
  static std::string getDeviceNetwork();
  // The primary screen "WIDTHxHEIGHT"; "1920x1080" without one.
  static std::string getDeviceResolution();
  // The host executable's folder without a trailing separator; empty when unknown.
  static std::string getExecutableDirectory();
  // The roaming application-data folder followed by "/PelmorSDK" (created), else "./.plsdk"
  // (relative, left to its first writer to create). File names are joined to it with '/'.
  static std::string getSdkDataDirectory();
  // Opens the URL (UTF-8) with the shell's "open"; a failure is not reported.
  static void launchBrowser(const std::string& url);

  // One REG_SZ or REG_EXPAND_SZ value of an open key, trimmed of white space; empty otherwise.
  static std::string readRegistryString(HKEY key, const std::string& valueName);
};

}  // namespace PelmorSDKPC
