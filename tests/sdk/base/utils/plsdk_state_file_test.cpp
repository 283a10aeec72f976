#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/temp_world.h"
#include "log_capture.h"
#include "nested_json.h"
#include "sdk/base/utils/plsdk_utils.h"

namespace PelmorSDKPC {
namespace {

namespace fs = std::filesystem;

const char* const kTracker = "trackerState";

class StateFileTest : public testing::Test {
 protected:
  // The roaming application-data folder is XDG_CONFIG_HOME here.
  std::string statePath() const { return world_.Path("home/.config/PelmorSDK/sdk_state.json"); }
  void writeState(const std::string& content) const {
    world_.WriteFile("home/.config/PelmorSDK/sdk_state.json", content);
  }
  std::string readState() const { return kit::ReadFile(statePath()); }
  // Every name in the data directory: the state file and nothing left over beside it.
  std::vector<std::string> dataDirectoryNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(statePath()).parent_path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  kit::TempWorld world_;
};

TEST_F(StateFileTest, LoadByFileContent) {
  struct Case {
    const char* name;
    const char* content;  // null: no file
    nlohmann::json value;
    std::string logLine;
  };
  const Case cases[] = {
      {"no file", nullptr, nullptr,
       "[PLSDK] [PLSDKUtils] SDK state file not found, returning empty json for key: trackerState"},
      {"stored entry",
       R"({"trackerState": {"isFirstLaunchTracked": true}})",
       {{"isFirstLaunchTracked", true}},
       "[PLSDK] [PLSDKUtils] SDK value loaded successfully for key: trackerState"},
      {"stored null", R"({"trackerState": null})", nullptr,
       "[PLSDK] [PLSDKUtils] SDK value loaded successfully for key: trackerState"},
      {"other entries only", R"({"other": 1})", nullptr,
       "[PLSDK] [PLSDKUtils] SDK state file missing key: trackerState"},
      {"an array", R"([1, 2])", nullptr, "[PLSDK] [PLSDKUtils] SDK state file missing key: trackerState"},
      {"syntax error", R"({"trackerState": {"isFirst)", nullptr,
       "[PLSDK] [PLSDKUtils] Error loading SDK value for key trackerState: "},
      {"empty file", "", nullptr, "[PLSDK] [PLSDKUtils] Error loading SDK value for key trackerState: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(statePath());
    if (c.content) writeState(c.content);
    LogCapture log;
    EXPECT_EQ(PLSDKUtils::loadSdkValue(kTracker), c.value);
    EXPECT_TRUE(log.contains(c.logLine));
  }
}

TEST_F(StateFileTest, SaveByFileContent) {
  struct Case {
    const char* name;
    const char* content;  // null: no file
    std::string key;
    nlohmann::json value;
    std::string written;
    std::string logLine;
  };
  const std::string savedLine = "[PLSDK] [PLSDKUtils] SDK value saved successfully for key: ";
  const std::string reset = "[PLSDK] [PLSDKUtils] SDK state file is not a JSON object, starting a new one: ";
  const std::string broken = "[PLSDK] [PLSDKUtils] Error loading SDK state file for update: ";
  const Case cases[] = {
      {"first save, four-space indent, no line end",
       nullptr,
       kTracker,
       {{"isFirstLaunchTracked", true}},
       "{\n    \"trackerState\": {\n        \"isFirstLaunchTracked\": true\n    }\n}",
       savedLine + kTracker},
      {"a second key kept in key order", R"({"b": 1})", "a", 2, "{\n    \"a\": 2,\n    \"b\": 1\n}", savedLine + "a"},
      {"an existing key replaced", R"({"a": 1, "b": [1]})", "a", "x",
       "{\n    \"a\": \"x\",\n    \"b\": [\n        1\n    ]\n}", savedLine + "a"},
      {"text outside ASCII kept as UTF-8", nullptr, "name", "\xC3\xA9t\xC3\xA9",
       "{\n    \"name\": \"\xC3\xA9t\xC3\xA9\"\n}", savedLine + "name"},
      {"empty containers",
       nullptr,
       "k",
       {{"o", nlohmann::json::object()}, {"a", nlohmann::json::array()}},
       "{\n    \"k\": {\n        \"a\": [],\n        \"o\": {}\n    }\n}",
       savedLine + "k"},
      {"an array reset with a warning", "[1, 2]", "k", 1, "{\n    \"k\": 1\n}", reset},
      {"a number reset with a warning", "5", "k", 1, "{\n    \"k\": 1\n}", reset},
      {"syntax error keeps what was read", R"({"a": 1, "b": [1, 2)", "k", true,
       "{\n    \"a\": 1,\n    \"b\": [\n        1,\n        2\n    ],\n    \"k\": true\n}", broken},
      {"a cut member is null", R"({"a": 1, "b": )", "k", 0, "{\n    \"a\": 1,\n    \"b\": null,\n    \"k\": 0\n}",
       broken},
      {"empty file", "", "k", 1, "{\n    \"k\": 1\n}", broken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(statePath());
    if (c.content) writeState(c.content);
    LogCapture log;
    EXPECT_TRUE(PLSDKUtils::saveSdkValue(c.key, c.value));
    EXPECT_EQ(readState(), c.written);
    EXPECT_TRUE(log.contains(c.logLine));
    EXPECT_TRUE(log.contains(savedLine + c.key));
    EXPECT_EQ(dataDirectoryNames(), std::vector<std::string>{"sdk_state.json"});
  }
}

// A hand-edited file of the wrong shape is reset once instead of failing every later start.
TEST_F(StateFileTest, WrongShapeIsResetForLaterLoads) {
  writeState(R"(["hand", "edited"])");
  ASSERT_TRUE(PLSDKUtils::saveSdkValue(kTracker, {{"isFirstLaunchTracked", true}}));
  EXPECT_EQ(PLSDKUtils::loadSdkValue(kTracker), (nlohmann::json{{"isFirstLaunchTracked", true}}));
}

// Nested this deep, the file would overflow the stack where its value is copied or written, at
// every start; it is corrupt instead, and the next save starts it anew.
TEST_F(StateFileTest, AFileNestedPastTheLimitIsResetWithAWarning) {
  for (const std::string& key : {std::string(kTracker), std::string("other")}) {
    SCOPED_TRACE(key);
    writeState("{\"" + key + "\": " + NestedJsonArrays(100000) + "}");
    LogCapture log;
    EXPECT_EQ(PLSDKUtils::loadSdkValue(kTracker), nullptr);
    EXPECT_TRUE(log.contains("Error loading SDK value for key trackerState: JSON nested deeper than"));
    ASSERT_TRUE(PLSDKUtils::saveSdkValue(kTracker, {{"isFirstLaunchTracked", true}}));
    EXPECT_TRUE(
        log.contains("[PLSDK] [PLSDKUtils] SDK state file is corrupt (JSON nested deeper than 128 levels), "
                     "starting a new one: " +
                     statePath()));
    EXPECT_EQ(nlohmann::json::parse(readState()), (nlohmann::json{{kTracker, {{"isFirstLaunchTracked", true}}}}));
  }
}

TEST_F(StateFileTest, FailedSaveKeepsTheOldFileWhole) {
  const std::string old = "{\n    \"a\": 1\n}";
  writeState(old);
  {
    SCOPED_TRACE("text that is not UTF-8");
    LogCapture log;
    EXPECT_FALSE(PLSDKUtils::saveSdkValue("k", "\xff\xfe"));
    EXPECT_TRUE(log.contains("[PLSDK] [PLSDKUtils] Error saving SDK value for key k: "));
    EXPECT_EQ(readState(), old);
  }
  {
    SCOPED_TRACE("the write fails midway");
    // A file size limit makes the write stop after some bytes, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved_ok = PLSDKUtils::saveSdkValue("k", std::string(1000, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(readState(), old);
  }
  EXPECT_EQ(dataDirectoryNames(), std::vector<std::string>{"sdk_state.json"});
}

}  // namespace
}  // namespace PelmorSDKPC
