// The SDK's built-in values, in one place. Each component keeps its own block below. A value
// that names a remote service can be replaced through the environment variable given beside it,
// so a test (or a staging build) points the SDK at another host without a rebuilt library; the
// configuration file, where it names the same value, wins over both.
#pragma once

#include <cstdlib>
#include <string>

namespace PelmorSDKPC::Settings {

// The environment's value of name when it is set and not empty, else builtIn.
inline std::string valueOr(const char* name, const char* builtIn) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::string(value) : std::string(builtIn);
}

// ---- Logger ---------------------------------------------------------------------------------
namespace Log {
inline constexpr const char* kLoggerName = "PLSDK";
inline constexpr const char* kLineFormat = "[PLSDK] [{}] {}";
inline constexpr const char* kPattern = "[%Y-%m-%d %H:%M:%S.%e] [%^%l%$] [thread %t] %v";
inline constexpr int kMaxFileSize = 10485760;
inline constexpr int kMaxFiles = 5;
inline constexpr bool kAsync = true;
inline constexpr std::size_t kAsyncQueueSize = 8192;
inline constexpr std::size_t kAsyncThreads = 1;
// A relative log file goes under the local application-data folder followed by this, or under
// kFallbackFolder when that folder is unknown.
inline constexpr const char* kLocalDataSubfolder = "/PLSDK/Logs";
inline constexpr const char* kFallbackFolder = "./logs";
}  // namespace Log

// ---- Configuration ----------------------------------------------------------------------------
namespace Config {
inline std::string idBaseUrl() { return valueOr("PLSDK_ID_BASE_URL", "https://id.pelmor.com"); }
inline std::string gameBaseUrl() { return valueOr("PLSDK_GAME_BASE_URL", "https://core.pelmor.com"); }
inline std::string webAuthUrl() { return idBaseUrl() + "/login"; }
inline std::string webPaymentUrl() { return valueOr("PLSDK_PAYMENT_BASE_URL", "https://pay.pelmor.com") + "/verify"; }
// The tracking dev key: 22 ASCII letters and digits.
inline std::string appsflyerDevKey() { return valueOr("PLSDK_APPSFLYER_DEV_KEY", "Pm7QeR2xVt9LkW4nZa8HcJ"); }
}  // namespace Config

// ---- Manager ----------------------------------------------------------------------------------
namespace Manager {
inline constexpr const char* kSdkVersion = "1.0.1";
inline constexpr const char* kBuildNumber = "1";
}  // namespace Manager

// ---- Exported interface -----------------------------------------------------------------------
namespace Interface {
inline constexpr const char* kUrlScheme = "com.pelmor.launcher";
}  // namespace Interface

// ---- Tracking ---------------------------------------------------------------------------------
namespace Tracking {
// The tracking service's server-to-server events origin; posts go to its /v1.0/s2s/... paths.
inline std::string eventsBaseUrl() { return valueOr("PLSDK_TRACKING_EVENTS_URL", "https://events.appsflyer.com"); }
// A PEM file of trusted certificates for the tracking posts; empty: the default trust store.
inline std::string caBundlePath() { return valueOr("PLSDK_TRACKING_CA_FILE", ""); }
}  // namespace Tracking

// ---- REST services ----------------------------------------------------------------------------
namespace Services {
// A PEM file of trusted certificates for the identity and game services when the configuration
// names none; empty: the default trust store.
inline std::string caBundlePath() { return valueOr("PLSDK_SERVICES_CA_FILE", ""); }
}  // namespace Services

// ---- Session store ----------------------------------------------------------------------------
namespace Session {
inline constexpr const char* kFileName = "session.dat";
// The 32-byte XOR key of session.dat, joined from six pieces so it is stored nowhere whole. A file
// reads back only with the key that wrote it: changing a piece signs every player out.
inline std::string encryptionKey() {
  return std::string("pL7sDk") + "Qz3#vN" + "8wR!cX" + "5mT@" + "hJ2$e" + "Y9k%u";
}
}  // namespace Session

}  // namespace PelmorSDKPC::Settings
