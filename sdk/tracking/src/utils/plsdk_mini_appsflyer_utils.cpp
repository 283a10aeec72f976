#include "sdk/tracking/utils/plsdk_mini_appsflyer_utils.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <vector>

#include "sdk/base/log/plsdk_logger.h"
#include "win32/com.h"
#include "win32/error.h"
#include "win32/network_adapters.h"
#include "win32/os_version.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kMiniAppsflyerUtilsTag = "PLSDKMiniAppsflyerUtils";
constexpr const char* kNoAddress = "0.0.0.0";

std::string trimmed(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

bool startsWithWindowsWord(const std::string& text) {
  static const std::string word = "windows ";
  // Requires all 8 characters of "windows " including the space, so a bare "Windows" is false.
  if (text.size() <= word.size() - 1) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    // Compared in lower case, so "WINDOWS 11" also matches.
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  }
  return true;
}

// Link-local (169.254.0.0/16) and unset addresses say nothing about where the device is.
bool usableIPv4(const sockaddr* address) {
  if (address == nullptr || address->sa_family != AF_INET) return false;
  const std::uint32_t host = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
  return host != 0 && (host & 0xFFFF0000u) != 0xA9FE0000u;
}

}  // namespace

std::string PLSDKMiniAppsflyerUtils::buildUserAgent(const std::string& appId) {
  // The app id is inserted as it is, without any escaping.
  return "PelmorSDKPC/1.0 (AppsFlyer-S2S; " + appId + ")";
}

std::string PLSDKMiniAppsflyerUtils::generateUuid() {
  GUID guid{};
  const HRESULT hr = CoCreateGuid(&guid);
  if (FAILED(hr)) {
    PLSDKLogger::getInstance()->logf(PLSDKLogLevel::ERROR, kMiniAppsflyerUtilsTag, "CoCreateGuid failed hr={}",
                                     static_cast<long>(hr));
    return "";
  }
  // 36 characters plus the terminator, printed as lowercase hex in 8-4-4-4-12 groups.
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.Data1, guid.Data2,
                guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                guid.Data4[6], guid.Data4[7]);
  return text;
}

std::string PLSDKMiniAppsflyerUtils::getOsVersionString() {
  OSVERSIONINFOEXA info{};
  info.dwOSVersionInfoSize = sizeof info;
  // A bare "Windows" makes extractOsVersionNumber return an empty string, and device_os_version is
  // then left out of the body.
  if (!GetVersionExA(reinterpret_cast<LPOSVERSIONINFOA>(&info))) return "Windows";
  return "Windows " + std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion) + "." +
         std::to_string(info.dwBuildNumber);
}

std::string PLSDKMiniAppsflyerUtils::extractOsVersionNumber(const std::string& text) {
  std::string rest = trimmed(text);
  // 8 is the length of "windows ", the prefix just matched.
  if (startsWithWindowsWord(rest)) rest = trimmed(rest.substr(8));
  if (rest.empty()) return "";
  for (const char c : rest) {
    // Example: "10.0 build" returns an empty string because of the letters.
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return "";
  }
  return rest;
}

std::int64_t PLSDKMiniAppsflyerUtils::nowMsUtc() {
  // Uses the wall clock, so the value follows any change to the system time.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string PLSDKMiniAppsflyerUtils::getLocalIPv4() {
  PLSDKLogger* logger = PLSDKLogger::getInstance();
  constexpr ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
  ULONG size = 0;
  // This first call passes no buffer and only learns the size, so ERROR_BUFFER_OVERFLOW is the
  // expected answer here.
  ULONG result = GetAdaptersAddresses(AF_INET, flags, nullptr, nullptr, &size);
  if (result != ERROR_BUFFER_OVERFLOW || size == 0) {
    logger->logf(PLSDKLogLevel::WARN, kMiniAppsflyerUtilsTag,
                 "GetAdaptersAddresses sizing failed ret={}, outBufLen={}.", result, size);
    return kNoAddress;
  }
  // Held as 64-bit words so the records in it are aligned.
  std::vector<std::uint64_t> buffer((size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t), 0);
  auto* adapters = reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data());
  result = GetAdaptersAddresses(AF_INET, flags, nullptr, adapters, &size);
  if (result != 0) {
    logger->logf(PLSDKLogLevel::WARN, kMiniAppsflyerUtilsTag, "GetAdaptersAddresses failed ret={}.", result);
    return kNoAddress;
  }
  for (auto* adapter = adapters; adapter != nullptr; adapter = adapter->Next) {
    // Adapters that are down, loopback adapters and tunnel adapters are skipped; the first address
    // that passes on the remaining adapters wins.
    if (adapter->OperStatus != IfOperStatusUp || adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK ||
        adapter->IfType == IF_TYPE_TUNNEL) {
      continue;
    }
    for (auto* unicast = adapter->FirstUnicastAddress; unicast != nullptr; unicast = unicast->Next) {
      const sockaddr* address = unicast->Address.lpSockaddr;
      if (!usableIPv4(address)) continue;
      // A dotted IPv4 address needs at most 16 bytes, so 22 is enough.
      char text[22] = {};
      if (inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text) == nullptr) {
        continue;
      }
      if (std::string(text) == "127.0.0.1") continue;
      logger->logf(PLSDKLogLevel::INFO, kMiniAppsflyerUtilsTag, "Resolved local IPv4: {}", text);
      return text;
    }
  }
  logger->logf(PLSDKLogLevel::WARN, kMiniAppsflyerUtilsTag, "No suitable IPv4 found. Returning 0.0.0.0");
  return kNoAddress;
}

std::string PLSDKMiniAppsflyerUtils::hmacSha256Hex(const std::string& key, const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // A null key pointer would make OpenSSL refuse an empty key, which is a valid one.
  static const unsigned char kNoByte = 0;
  const void* keyBytes = key.empty() ? static_cast<const void*>(&kNoByte) : key.data();
  // For SHA-256 the digest length is 32 bytes, which gives 64 hex characters below.
  if (HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
           data.size(), digest, &length) == nullptr ||
      length == 0) {
    // An empty string signals failure, and the caller sends it as it is.
    return "";
  }
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace PelmorSDKPC
