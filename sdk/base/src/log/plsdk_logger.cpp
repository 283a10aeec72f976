/*
 * Routes every SDK log line through one process-wide logger: a level mask first, then the spdlog
 * sinks once configure has succeeded, or standard output before that, and finally the host's
 * callback if one is set. The mask is an atomic bit set, so filtering needs no lock; the spdlog
 * logger, the configured flag, the settings and the callback are guarded by the mutex. configure
 * may be called again and replaces the running logger, while shutdown flushes and drops it and
 * clears the callback.
 */
#include "sdk/base/log/plsdk_logger.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/sinks/ansicolor_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include "log/log_file_path.h"
#include "posix/unique_fd.h"

namespace PelmorSDKPC {
namespace {

// Levels outside 0 to 31 map to no bit, so they are never enabled.
unsigned levelBit(int level) { return level >= 0 && level < 32 ? 1u << level : 0u; }

// Unknown levels are written as info.
spdlog::level::level_enum spdlogLevel(int level) {
  switch (level) {
    case PLSDKLogLevel::DEBUG:
      return spdlog::level::debug;
    case PLSDKLogLevel::WARN:
      return spdlog::level::warn;
    case PLSDKLogLevel::ERROR:
      return spdlog::level::err;
    default:
      return spdlog::level::info;
  }
}

// The log holds every secret that slips into a line, so only the user may read it: the file is
// made 0600 before spdlog opens it, and one left by an older run is narrowed on open.
spdlog::file_event_handlers ownerOnlyFile() {
  spdlog::file_event_handlers handlers;
  handlers.before_open = [](const spdlog::filename_t& name) {
    // Creates the file with mode 0600 only if it is missing; the descriptor closes at once and
    // spdlog opens the file itself.
    posix::UniqueFd created(::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
  };
  handlers.after_open = [](const spdlog::filename_t&, std::FILE* file) { ::fchmod(::fileno(file), 0600); };
  return handlers;
}

}  // namespace

PLSDKLogger* PLSDKLogger::getInstance() {
  static PLSDKLogger* instance = new PLSDKLogger();  // never destroyed: threads may log at exit
  return instance;
}

// settings still holds its defaults here, so lines are filtered even before configure is called.
PLSDKLogger::PLSDKLogger() : enabledLevels(0) { setLevels(settings.levels); }

void PLSDKLogger::setLevels(const std::vector<int>& levels) {
  unsigned bits = 0;
  for (int level : levels) bits |= levelBit(level);
  enabledLevels.store(bits, std::memory_order_release);
}

bool PLSDKLogger::isEnabled(int level) const {
  return (enabledLevels.load(std::memory_order_acquire) & levelBit(level)) != 0;
}

void PLSDKLogger::log(int level, const std::string& tag, const std::string& message) {
  // ERROR bypasses the mask, so errors are written even with an empty level list.
  if (level != PLSDKLogLevel::ERROR && !isEnabled(level)) return;
  std::shared_ptr<spdlog::logger> running;
  bool isConfigured = false;
  PLSDKLogCallback callback;
  {
    std::lock_guard<std::mutex> lock(mutex);
    running = logger;
    isConfigured = configured;
    callback = logCallback;
  }
  const std::string line = fmt::format(Settings::Log::kLineFormat, tag, message);
  if (isConfigured && running) {
    running->log(spdlogLevel(level), line);
  } else if (level > PLSDKLogLevel::DEBUG) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  // Runs for every line that passed the filter, configured or not, on the caller's thread.
  if (callback) callback(line);
}

void PLSDKLogger::dropRunningLoggerLocked() {
  spdlog::shutdown();  // writes the queued lines, then joins the pool's worker
  logger.reset();
  configured = false;
}

void PLSDKLogger::configure(const PLSDKLogSettings& newSettings) {
  std::lock_guard<std::mutex> lock(mutex);
  // The old logger is shut down first, so its queued lines are written and its name is free again
  // for register_logger.
  if (configured) dropRunningLoggerLocked();
  try {
    settings = newSettings;
    setLevels(settings.levels);

    std::vector<spdlog::sink_ptr> sinks;
    auto console = std::make_shared<spdlog::sinks::ansicolor_stdout_sink_mt>();
    // The console takes info and above, while the file sink below also takes debug.
    console->set_level(spdlog::level::info);
    sinks.push_back(console);

    if (!settings.file_path.empty()) {
      const std::string path = logFilePath(settings.file_path);
      std::error_code ignored;  // a folder that cannot be made fails spdlog's open below
      std::filesystem::create_directories(logFileFolder(path), ignored);
      auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
          path, static_cast<std::size_t>(settings.max_file_size), static_cast<std::size_t>(settings.max_files), false,
          ownerOnlyFile());
      file->set_level(spdlog::level::debug);
      sinks.push_back(file);
    }

    std::shared_ptr<spdlog::logger> made;
    if (settings.async) {
      // Recreates spdlog's global pool with the Settings queue size and thread count each time
      // async is configured.
      spdlog::init_thread_pool(Settings::Log::kAsyncQueueSize, Settings::Log::kAsyncThreads);
      made = std::make_shared<spdlog::async_logger>(Settings::Log::kLoggerName, sinks.begin(), sinks.end(),
                                                    spdlog::thread_pool(), spdlog::async_overflow_policy::block);
    } else {
      made = std::make_shared<spdlog::logger>(Settings::Log::kLoggerName, sinks.begin(), sinks.end());
    }
    made->set_pattern(Settings::Log::kPattern, spdlog::pattern_time_type::local);
    // The logger passes every line; each sink applies its own level.
    made->set_level(spdlog::level::trace);
    // Lines at warn and above are flushed at once.
    made->flush_on(spdlog::level::warn);
    spdlog::register_logger(made);
    logger = made;
    configured = true;
  } catch (const spdlog::spdlog_ex& e) {
    std::fprintf(stderr, "Log initialization failed: %s\n", e.what());
  }
}

void PLSDKLogger::setLogCallback(const PLSDKLogCallback& callback) {
  std::lock_guard<std::mutex> lock(mutex);
  logCallback = callback;
}

void PLSDKLogger::shutdown() {
  std::lock_guard<std::mutex> lock(mutex);
  // Before any successful configure, shutdown does nothing and the callback stays set.
  if (!configured) return;
  dropRunningLoggerLocked();
  logCallback = nullptr;
}

}  // namespace PelmorSDKPC
