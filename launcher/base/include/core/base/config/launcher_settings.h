// Built-in addresses and the launcher's own version. A game's init.dat may name its own version
// service ("update_url"); the default below serves installations that name none.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {

// The version and update queries append "/client/info" and "/client/update".
inline constexpr char kDefaultApiBaseUrl[] = "https://api.dravon.example";
// Handed to the game as "anti_addict_url"; ends with '/'.
inline constexpr char kAntiAddictionBaseUrl[] = "https://aas.dravon.example/";
// kAntiAddictionBaseUrl, unless DV_ANTI_ADDICTION_BASE_URL names another (a test's stand-in).
inline std::string AntiAddictionBaseUrl() {
  const char* value = std::getenv("DV_ANTI_ADDICTION_BASE_URL");
  return value != nullptr && *value != '\0' ? std::string(value) : std::string(kAntiAddictionBaseUrl);
}
// The size in bytes a launcher log file may reach: kDefaultLogSizeLimit, unless DV_LOG_SIZE_LIMIT
// gives a whole number of bytes (a test that floods the log).
inline std::uint64_t LogSizeLimit() {
  const char* value = std::getenv("DV_LOG_SIZE_LIMIT");
  if (value == nullptr || *value == '\0') return kDefaultLogSizeLimit;
  char* end = nullptr;
  const unsigned long long bytes = std::strtoull(value, &end, 10);
  return *end == '\0' && bytes > 0 ? bytes : kDefaultLogSizeLimit;
}
// Handed to the game as "sdk_version" and carried by every client-event record.
inline constexpr char kLauncherVersion[] = "1.2.5.1003";

}  // namespace GAMELAUNCHER
