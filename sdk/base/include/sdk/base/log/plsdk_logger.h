// The SDK's one logging channel. Every line is "[PLSDK] [tag] message"; it goes to spdlog (an
// ANSI colour console at info and above, and an optional rotating file, created 0600, at every
// level) once configured, to standard output before that (DEBUG excepted), and always to the
// host's log callback.
//
// Threads: every SDK thread logs. The mutex only guards copying the spdlog logger, the callback
// and the configured flag; formatting, writing and the callback run outside it, so a callback may
// log. The enabled levels are a lock-free bit set, so isEnabled is safe while configure replaces
// them. Callers ask isEnabled (or use logf, which does) before formatting.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include <spdlog/fmt/fmt.h>

#include "sdk/base/config/plsdk_log_settings.h"

namespace spdlog {
class logger;
}

namespace PelmorSDKPC {

// Levels are plain integers.
struct PLSDKLogLevel {
  static constexpr int DEBUG = 0;
  static constexpr int INFO = 1;
  static constexpr int WARN = 2;
  static constexpr int ERROR = 3;
};

using PLSDKLogCallback = std::function<void(const std::string& line)>;

class PLSDKLogger {
 public:
  static PLSDKLogger* getInstance();

  bool isEnabled(int level) const;
  void log(int level, const std::string& tag, const std::string& message);

  // Formats and logs only when the level is enabled (ERROR always passes log's own gate, but
  // like every SDK line it is skipped here when not enabled).
  template <typename... Args>
  void logf(int level, const std::string& tag, fmt::format_string<Args...> format, Args&&... args) {
    if (isEnabled(level)) log(level, tag, fmt::format(format, std::forward<Args>(args)...));
  }

  void configure(const PLSDKLogSettings& settings);
  void setLogCallback(const PLSDKLogCallback& callback);
  void shutdown();

  PLSDKLogger(const PLSDKLogger&) = delete;
  PLSDKLogger& operator=(const PLSDKLogger&) = delete;

 private:
  PLSDKLogger();
  ~PLSDKLogger() = default;

  void dropRunningLoggerLocked();
  void setLevels(const std::vector<int>& levels);

  std::shared_ptr<spdlog::logger> logger;
  PLSDKLogSettings settings;
  PLSDKLogCallback logCallback;
  std::mutex mutex;
  bool configured = false;
  std::atomic<unsigned> enabledLevels;
};

// The process's logger, as the SDK's sources log through it.
inline PLSDKLogger& logger() { return *PLSDKLogger::getInstance(); }

}  // namespace PelmorSDKPC
