// The values every tracking post carries (request id, local address, user agent, system version,
// time stamp) and its signature. Stateless; safe on any thread.
#pragma once

#include <cstdint>
#include <string>

namespace PelmorSDKPC {

class PLSDKMiniAppsflyerUtils {
 public:
  // "PelmorSDKPC/1.0 (AppsFlyer-S2S; <appId>)", the body's user_agent.
  static std::string buildUserAgent(const std::string& appId);
  // A new random identifier: 36 lower-case hex characters with four hyphens; empty on failure.
  static std::string generateUuid();
  // "Windows major.minor.build", or "Windows" when the system does not tell.
  static std::string getOsVersionString();
  // The dotted number inside a system text ("Windows 10.0.19045" gives "10.0.19045"); empty when
  // there is none.
  static std::string extractOsVersionNumber(const std::string& text);
  // Milliseconds since the Unix epoch, from the wall clock.
  static std::int64_t nowMsUtc();
  // The first up, non-loopback, non-tunnel adapter's first usable IPv4 address, or "0.0.0.0".
  static std::string getLocalIPv4();
  // HMAC-SHA256 of data under key as 64 lower-case hex digits; empty on failure.
  static std::string hmacSha256Hex(const std::string& key, const std::string& data);
};

}  // namespace PelmorSDKPC
