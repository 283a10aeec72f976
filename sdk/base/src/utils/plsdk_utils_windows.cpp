/*
 * Reads app and device facts through the Win32 API and opens URLs with their registered handler.
 * Each query logs what it does and falls back to a fixed default when a system call fails, so none
 * reports an error to its caller. executablePath feeds the version lookup and the executable
 * directory, readRegistryString serves getDeviceModel, and countsForNetwork filters
 * getDeviceNetwork's adapter list.
 */
#include "sdk/base/utils/plsdk_utils_windows.h"

#include <windows.h>

#include <string>
#include <vector>

#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/utils/plsdk_utils.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kUtilsWindowsTag = "PLSDKUtilsWindows";
constexpr DWORD kModulePathChars = 260;

// The executable's path; empty when it does not fit in kModulePathChars or is not known.
std::string executablePath() {
  std::vector<char> path(kModulePathChars, '\0');
  DWORD length = GetModuleFileNameA(nullptr, path.data(), kModulePathChars);
  // GetModuleFileNameA returns the full buffer size when it truncates, so a length of 260 or more
  // means the path did not fit, and 0 means failure.
  if (length == 0 || length >= kModulePathChars) return "";
  return std::string(path.data(), length);
}

std::string trimmed(const std::string& text) {
  const char* const blanks = " \t\n\v\f\r";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

bool countsForNetwork(const IP_ADAPTER_ADDRESSES& adapter) {
  return adapter.OperStatus == IfOperStatusUp && adapter.IfType != IF_TYPE_SOFTWARE_LOOPBACK &&
         adapter.IfType != IF_TYPE_TUNNEL && adapter.FirstUnicastAddress != nullptr;
}

}  // namespace

std::string PLSDKUtilsWindows::getAppVersion() {
  logger().logf(PLSDKLogLevel::INFO, kUtilsWindowsTag, "Attempting to retrieve application version.");
  std::string path = executablePath();
  // An empty path skips the API; a size of 0 (no version resource or a failed call) leads to the
  // "1.0.0" default.
  DWORD size = path.empty() ? 0 : GetFileVersionInfoSizeA(path.c_str(), nullptr);
  if (size > 0) {
    std::vector<unsigned char> block(size, 0);
    void* value = nullptr;
    UINT length = 0;
    if (GetFileVersionInfoA(path.c_str(), 0, size, block.data()) &&
        VerQueryValueA(block.data(), "\\", &value, &length) && value && length >= sizeof(VS_FIXEDFILEINFO)) {
      const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
      std::string version = fmt::format("{}.{}.{}.{}", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                                        HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
      logger().logf(PLSDKLogLevel::INFO, kUtilsWindowsTag, "Retrieved app version (Windows): {}", version);
      return version;
    }
  }
  logger().logf(PLSDKLogLevel::WARN, kUtilsWindowsTag, "Failed to retrieve app version on Windows, returning default.");
  return "1.0.0";
}

std::string PLSDKUtilsWindows::getDeviceModel() {
  logger().logf(PLSDKLogLevel::INFO, kUtilsWindowsTag, "Retrieving device model.");
  HKEY key = nullptr;
  LSTATUS rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\BIOS", 0, KEY_READ, &key);
  if (rc != ERROR_SUCCESS || !key) {
    logger().logf(PLSDKLogLevel::WARN, kUtilsWindowsTag, "RegOpenKeyExA failed rc={}, returning default.", rc);
    return "Unknown Model";
  }
  std::string manufacturer = readRegistryString(key, "SystemManufacturer");
  std::string product = readRegistryString(key, "SystemProductName");
  RegCloseKey(key);
  std::string model;
  if (!manufacturer.empty() && !product.empty()) {
    model = manufacturer + " " + product;
  } else if (!manufacturer.empty() || !product.empty()) {
    model = manufacturer.empty() ? product : manufacturer;
  } else {
    model = "Unknown Model";
  }
  logger().logf(PLSDKLogLevel::INFO, kUtilsWindowsTag, "Device model (Windows): {}", model);
  return model;
}

std::string PLSDKUtilsWindows::readRegistryString(HKEY key, const std::string& valueName) {
  DWORD type = 0;
  DWORD size = 0;
  // The first query passes no buffer and only learns the type and the size in bytes; a missing
  // value or a non-string type gives an empty string.
  if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return "";
  if ((type != REG_SZ && type != REG_EXPAND_SZ) || size == 0) return "";
  // One zeroed byte beyond the reported size, and the last byte is set to zero again after the
  // read, so the text ends even when the stored string has no terminator.
  std::vector<char> data(static_cast<size_t>(size) + 1, '\0');
  if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &size) !=
      ERROR_SUCCESS) {
    return "";
  }
  data.back() = '\0';
  // Construction stops at the first zero byte, then surrounding blanks are trimmed, so a value of
  // only spaces reads as empty.
  return trimmed(std::string(data.data()));
}

std::string PLSDKUtilsWindows::getDeviceName() {
  logger().logf(PLSDKLogLevel::INFO, kUtilsWindowsTag, "Retrieving device name.");
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  // The size goes in as the buffer's length and comes back as the name's length without the
  // terminator.
  DWORD size = sizeof(name);
  if (GetComputerNameA(name, &size)) {
    std::string result(name, size);
    logger().logf(PLSDKLogLevel::INFO, kUtilsWindowsTag, "Device Name (Windows): {}", result);
    return result;
  }
  logger().logf(PLSDKLogLevel::WARN, kUtilsWindowsTag, "Failed to retrieve device name on Windows, returning default.");
  return "Unknown Device";
}

std::string PLSDKUtilsWindows::getDeviceNetwork() {
  logger().logf(PLSDKLogLevel::INFO, kUtilsWindowsTag, "Retrieving device network.");
  ULONG size = 0;
  ULONG ret = GetAdaptersAddresses(AF_UNSPEC, GAA_FLAG_INCLUDE_PREFIX, nullptr, nullptr, &size);
  // The sizing call, with no buffer, is expected to fail with ERROR_BUFFER_OVERFLOW and set size;
  // anything else ends at "unknown".
  if (ret != ERROR_BUFFER_OVERFLOW || size == 0) {
    logger().logf(PLSDKLogLevel::WARN, kUtilsWindowsTag, "GetAdaptersAddresses sizing failed ret={}, outBufLen={}.",
                  ret, size);
    return "unknown";
  }
  // Whole IP_ADAPTER_ADDRESSES records, so the list's pointers are aligned.
  std::vector<IP_ADAPTER_ADDRESSES> buffer((size + sizeof(IP_ADAPTER_ADDRESSES) - 1) / sizeof(IP_ADAPTER_ADDRESSES));
  // If the adapter list grew beyond the buffer between the two calls, this call fails and the
  // result is "unknown".
  ret = GetAdaptersAddresses(AF_UNSPEC, GAA_FLAG_INCLUDE_PREFIX, nullptr, buffer.data(), &size);
  if (ret != ERROR_SUCCESS) {
    logger().logf(PLSDKLogLevel::WARN, kUtilsWindowsTag, "GetAdaptersAddresses failed ret={}.", ret);
    return "unknown";
  }
  bool wifi = false;
  bool ethernet = false;
  bool cellular = false;
  // Each adapter that is up, has a unicast address and is neither loopback nor tunnel sets its
  // kind's flag.
  for (const IP_ADAPTER_ADDRESSES* adapter = buffer.data(); adapter; adapter = adapter->Next) {
    if (!countsForNetwork(*adapter)) continue;
    wifi = wifi || adapter->IfType == IF_TYPE_IEEE80211;
    ethernet = ethernet || adapter->IfType == IF_TYPE_ETHERNET_CSMACD;
    cellular = cellular || adapter->IfType == IF_TYPE_WWANPP || adapter->IfType == IF_TYPE_WWANPP2;
  }
  // The order of the tests ranks the kinds, not the adapter order: a machine with Ethernet and
  // Wi-Fi both up reports "wifi".
  const char* network = wifi ? "wifi" : ethernet ? "ethernet" : cellular ? "cellular" : "unknown";
  logger().logf(PLSDKLogLevel::INFO, kUtilsWindowsTag, "Device network (Windows): {}", network);
  return network;
}

std::string PLSDKUtilsWindows::getDeviceResolution() {
  logger().logf(PLSDKLogLevel::INFO, kUtilsWindowsTag, "Retrieving device resolution.");
  int width = GetSystemMetrics(SM_CXSCREEN);
  int height = GetSystemMetrics(SM_CYSCREEN);
  // A dimension below 1 means the metric failed; otherwise the primary screen's size is reported
  // as width "x" height.
  if (width < 1 || height < 1) {
    logger().logf(PLSDKLogLevel::WARN, kUtilsWindowsTag, "Invalid Windows screen metrics ({}x{}), returning default.",
                  width, height);
    return "1920x1080";
  }
  std::string resolution = std::to_string(width) + "x" + std::to_string(height);
  logger().logf(PLSDKLogLevel::INFO, kUtilsWindowsTag, "Device resolution (Windows): {}", resolution);
  return resolution;
}

std::string PLSDKUtilsWindows::getExecutableDirectory() {
  std::string path = executablePath();
  if (path.empty()) {
    logger().logf(PLSDKLogLevel::WARN, kUtilsWindowsTag,
                  "GetModuleFileNameA failed, cannot resolve executable directory.");
    return "";
  }
  size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? "" : path.substr(0, separator);
}

std::string PLSDKUtilsWindows::getSdkDataDirectory() {
  char appData[MAX_PATH] = {};
  std::string directory;
  // The roaming AppData folder plus "/PelmorSDK"; when that lookup fails, ".plsdk" under the
  // current working directory.
  if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) {
    directory = std::string(appData) + "/PelmorSDK";
  } else {
    directory = "./.plsdk";
  }
  // Creates every missing folder along the path; its result is not checked, and the path is
  // returned whether or not the folder exists.
  SHCreateDirectoryExA(nullptr, directory.c_str(), nullptr);
  logger().logf(PLSDKLogLevel::INFO, kUtilsWindowsTag, "SDK data directory: {}", directory);
  return directory;
}

void PLSDKUtilsWindows::launchBrowser(const std::string& url) {
  logger().logf(PLSDKLogLevel::INFO, kUtilsWindowsTag, "Launching browser with URL: {}", PLSDKUtils::maskUrl(url));
  // A length of -1 makes the count include the terminator, so the buffer holds a terminated wide
  // string.
  int chars = MultiByteToWideChar(CP_UTF8, 0, url.c_str(), -1, nullptr, 0);
  if (chars <= 0) return;
  std::vector<wchar_t> wide(static_cast<size_t>(chars), L'\0');
  if (MultiByteToWideChar(CP_UTF8, 0, url.c_str(), -1, wide.data(), chars) <= 0) return;
  // The "open" verb hands the URL to its registered handler, and the result is not checked.
  ShellExecuteW(nullptr, L"open", wide.data(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace PelmorSDKPC
