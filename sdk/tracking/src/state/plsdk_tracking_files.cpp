#include "sdk/tracking/state/plsdk_tracking_files.h"

#include <sys/stat.h>

#include "sdk/base/utils/plsdk_utils_windows.h"

namespace PelmorSDKPC {
namespace {

bool keptInName(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

}  // namespace

std::string trackingDataDirectory() {
  const std::string folder = PLSDKUtilsWindows::getSdkDataDirectory();
  // The fallback folder is left to its first writer.
  ::mkdir(folder.c_str(), 0700);
  return folder;
}

std::string trackingFileNamePart(const std::string& appId) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string part;
  for (const char c : appId) {
    const auto byte = static_cast<unsigned char>(c);
    if (keptInName(byte)) {
      part += c;
    } else {
      part += '%';
      part += kHex[byte >> 4];
      part += kHex[byte & 0x0F];
    }
  }
  return part;
}

std::string trackingFilePath(const std::string& folder, const std::string& prefix, const std::string& appId) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + prefix + trackingFileNamePart(appId) + ".json";
}

}  // namespace PelmorSDKPC
