#include "sdk/base/log/plsdk_logger.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kit/temp_world.h"

namespace PelmorSDKPC {
namespace {

using Level = PLSDKLogLevel;

// Lines the host callback received, safe to read while other threads log.
class CallbackLines {
 public:
  PLSDKLogCallback callback() {
    return [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line);
    };
  }
  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

PLSDKLogSettings syncSettings(std::vector<int> levels, const std::string& filePath = "") {
  PLSDKLogSettings settings;
  settings.levels = std::move(levels);
  settings.file_path = filePath;
  settings.async = false;
  return settings;
}

// Each test starts unconfigured, with the default levels and no callback.
class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    logger()->configure(syncSettings({Level::INFO, Level::WARN, Level::ERROR}));
    logger()->shutdown();
    logger()->setLogCallback(nullptr);
  }
  static PLSDKLogger* logger() { return PLSDKLogger::getInstance(); }

  kit::TempWorld world;
  CallbackLines received;
};

TEST_F(LoggerTest, BeforeConfigureInfoGoesToStandardOutputAndCallback) {
  logger()->setLogCallback(received.callback());
  testing::internal::CaptureStdout();
  logger()->log(Level::INFO, "T", "hello");
  logger()->log(Level::DEBUG, "T", "not enabled");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[PLSDK] [T] hello\n");
  EXPECT_EQ(received.lines(), std::vector<std::string>{"[PLSDK] [T] hello"});
}

TEST_F(LoggerTest, BeforeConfigureAnEnabledDebugLineReachesOnlyTheCallback) {
  logger()->configure(syncSettings({Level::DEBUG, Level::INFO}));
  logger()->shutdown();
  logger()->setLogCallback(received.callback());
  testing::internal::CaptureStdout();
  logger()->log(Level::DEBUG, "T", "detail");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(received.lines(), std::vector<std::string>{"[PLSDK] [T] detail"});
}

TEST_F(LoggerTest, WithNoLevelsOnlyErrorPasses) {
  logger()->configure(syncSettings({}));
  logger()->shutdown();
  logger()->setLogCallback(received.callback());
  EXPECT_FALSE(logger()->isEnabled(Level::ERROR));
  testing::internal::CaptureStdout();
  logger()->log(Level::WARN, "T", "warned");
  logger()->log(Level::ERROR, "T", "failed");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[PLSDK] [T] failed\n");
  EXPECT_EQ(received.lines(), std::vector<std::string>{"[PLSDK] [T] failed"});
}

TEST_F(LoggerTest, LogfFormatsOnlyEnabledLevels) {
  logger()->setLogCallback(received.callback());
  logger()->logf(Level::DEBUG, "T", "{} {}", "not", "shown");
  logger()->logf(Level::WARN, "T", "{} of {}", 3, "four");
  EXPECT_EQ(received.lines(), std::vector<std::string>{"[PLSDK] [T] 3 of four"});
}

std::string fileText(const std::string& path) { return std::filesystem::exists(path) ? kit::ReadFile(path) : ""; }

TEST_F(LoggerTest, FileGetsEveryEnabledLevelCreatedOwnerOnly) {
  const std::string path = world.Path("logs/sdk.log");
  logger()->configure(syncSettings({Level::DEBUG, Level::INFO, Level::WARN, Level::ERROR}, path));
  logger()->setLogCallback(received.callback());
  testing::internal::CaptureStdout();
  logger()->log(Level::DEBUG, "T", "debug line");
  logger()->log(Level::WARN, "T", "warn line");
  const std::string console = testing::internal::GetCapturedStdout();
  const std::string file = fileText(path);  // readable at once: a WARN line flushes

  EXPECT_NE(file.find("[debug] [thread "), std::string::npos) << file;
  EXPECT_NE(file.find("[PLSDK] [T] debug line"), std::string::npos) << file;
  EXPECT_NE(file.find("[PLSDK] [T] warn line"), std::string::npos) << file;
  EXPECT_EQ(console.find("debug line"), std::string::npos) << "the console starts at info: " << console;
  EXPECT_NE(console.find("[PLSDK] [T] warn line"), std::string::npos) << console;
  EXPECT_EQ(received.lines(), (std::vector<std::string>{"[PLSDK] [T] debug line", "[PLSDK] [T] warn line"}));

  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(LoggerTest, AnOlderLogFileIsNarrowedToTheOwner) {
  const std::string path = world.WriteFile("logs/sdk.log", "older run\n");
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  logger()->configure(syncSettings({Level::INFO}, path));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(LoggerTest, RelativeFileGoesUnderLocalApplicationData) {
  logger()->configure(syncSettings({Level::INFO, Level::WARN}, "sdk.log"));
  logger()->log(Level::WARN, "T", "placed");
  EXPECT_NE(fileText(world.Path("home/.local/share/PLSDK/Logs/sdk.log")).find("[PLSDK] [T] placed"), std::string::npos);
}

TEST_F(LoggerTest, RotationKeepsMaxFilesOlderFiles) {
  PLSDKLogSettings settings = syncSettings({Level::INFO}, world.Path("rot/sdk.log"));
  settings.max_file_size = 1024;
  settings.max_files = 2;
  logger()->configure(settings);
  testing::internal::CaptureStdout();
  for (int i = 0; i < 100; ++i) logger()->log(Level::INFO, "T", std::string(60, 'x'));
  testing::internal::GetCapturedStdout();
  logger()->shutdown();
  EXPECT_TRUE(std::filesystem::exists(world.Path("rot/sdk.log")));
  EXPECT_TRUE(std::filesystem::exists(world.Path("rot/sdk.1.log")));
  EXPECT_TRUE(std::filesystem::exists(world.Path("rot/sdk.2.log")));
  EXPECT_FALSE(std::filesystem::exists(world.Path("rot/sdk.3.log")));
}

TEST_F(LoggerTest, AFolderThatCannotBeMadeLeavesTheLoggerUnconfigured) {
  const std::string blocker = world.WriteFile("blocker", "a file, not a folder");
  testing::internal::CaptureStderr();
  logger()->configure(syncSettings({Level::INFO}, blocker + "/sdk.log"));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors.rfind("Log initialization failed: ", 0), 0u) << errors;

  testing::internal::CaptureStdout();
  logger()->log(Level::INFO, "T", "still heard");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[PLSDK] [T] still heard\n");
}

TEST_F(LoggerTest, ReconfigureReplacesFileAndLevelsAndKeepsTheCallback) {
  logger()->setLogCallback(received.callback());
  logger()->configure(syncSettings({Level::INFO}, world.Path("first.log")));
  logger()->configure(syncSettings({Level::DEBUG, Level::WARN}, world.Path("second.log")));
  logger()->log(Level::INFO, "T", "info now off");
  logger()->log(Level::DEBUG, "T", "debug now on");
  logger()->log(Level::WARN, "T", "flush");
  EXPECT_TRUE(std::filesystem::exists(world.Path("second.log")));
  EXPECT_NE(fileText(world.Path("second.log")).find("debug now on"), std::string::npos);
  EXPECT_EQ(received.lines(), (std::vector<std::string>{"[PLSDK] [T] debug now on", "[PLSDK] [T] flush"}));
}

TEST_F(LoggerTest, AsyncLinesAreWrittenByShutdown) {
  PLSDKLogSettings settings = syncSettings({Level::INFO}, world.Path("async.log"));
  settings.async = true;
  logger()->configure(settings);
  testing::internal::CaptureStdout();
  for (int i = 0; i < 50; ++i) logger()->log(Level::INFO, "T", "queued " + std::to_string(i));
  logger()->shutdown();
  testing::internal::GetCapturedStdout();
  EXPECT_NE(fileText(world.Path("async.log")).find("queued 49"), std::string::npos);
}

TEST_F(LoggerTest, ShutdownDropsTheCallbackAndFallsBackToStandardOutput) {
  logger()->configure(syncSettings({Level::INFO}));
  logger()->setLogCallback(received.callback());
  logger()->shutdown();
  testing::internal::CaptureStdout();
  logger()->log(Level::INFO, "T", "after");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[PLSDK] [T] after\n");
  EXPECT_TRUE(received.lines().empty());
}

TEST_F(LoggerTest, ACallbackMayLogItself) {
  std::atomic<int> depth{0};
  logger()->setLogCallback([&](const std::string&) {
    if (depth.fetch_add(1) == 0) logger()->log(Level::INFO, "Inner", "from the callback");
  });
  testing::internal::CaptureStdout();
  logger()->log(Level::INFO, "T", "outer");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[PLSDK] [T] outer\n[PLSDK] [Inner] from the callback\n");
}

// The levels are read by every logging thread while the initialisation thread configures. A list
// that grows on every configure (names may repeat) is stored anew each time.
TEST_F(LoggerTest, LevelsAreReadSafelyWhileConfigureReplacesThem) {
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    while (!stop.load()) {
      for (int level = 0; level < 4; ++level) (void)logger()->isEnabled(level);
    }
  });
  std::vector<int> levels;
  for (int i = 0; i < 2000; ++i) {
    levels.push_back(i % 2 ? Level::INFO : Level::WARN);
    logger()->configure(syncSettings(levels));
  }
  stop = true;
  reader.join();
}

}  // namespace
}  // namespace PelmorSDKPC
