// The tracker manager: the first launch reported once per installation whatever the state file
// holds, the sign-in funnel's timing parameters, and logout and shutdown while a post hangs.
// The manager is made once per process, so cases that need a fresh one run in child processes.
#include "sdk/tracking/manager/plsdk_tracker_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../../base/log_capture.h"
#include "guid_text.h"
#include "kit/child_process.h"
#include "kit/wait.h"
#include "tracking_service.h"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using PelmorSDKPC::PLSDKConfig;
using PelmorSDKPC::PLSDKTrackerManager;
using tracking_test::Kinds;
using tracking_test::TrackingService;

PLSDKConfig TrackingConfig() {
  PLSDKConfig config;
  config.appsflyer_dev_key = tracking_test::kDevKey;
  config.appsflyer_app_id = tracking_test::kAppId;
  return config;
}

std::string SdkStatePath(const kit::TempWorld& world) { return tracking_test::DataFolder(world) + "/sdk_state.json"; }

int ManagerTestThreads() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// The SDK's start as the manager drives it, without tracking configured; the log lines go to
// args[0].
KIT_CHILD_MODE(tracker_manager_start) {
  PelmorSDKPC::LogCapture log;
  PLSDKTrackerManager& tracking = PLSDKTrackerManager::getInstance();
  tracking.init(PLSDKConfig());
  tracking.trackAppLaunched();
  tracking.trackFirstLaunched();
  tracking.shutdown();
  std::ofstream out(args.at(0));
  for (const std::string& line : log.lines()) out << line << "\n";
  return 0;
}

TEST(PLSDKTrackerManager, TheFirstLaunchIsReportedUntilTheStateFileSaysItWas) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;  // the "trackerState" entry; nothing: no file
    bool reported;
    bool warned;  // about a value that is not a boolean
  };
  const std::vector<Case> cases = {
      {"no state file", std::nullopt, true, false},
      {"reported", R"({"isFirstLaunchTracked": true})", false, false},
      {"not yet reported", R"({"isFirstLaunchTracked": false})", true, false},
      {"an entry without the flag", R"({"other": 1})", true, false},
      {"an entry that is not an object", "5", true, false},
      {"a flag that is a text", R"({"isFirstLaunchTracked": "yes"})", true, true},
      {"a flag that is a number", R"({"isFirstLaunchTracked": 1})", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TempWorld world;
    if (c.stored) world.WriteFile("home/.config/PelmorSDK/sdk_state.json", R"({"trackerState": )" + *c.stored + "}");
    const std::string logPath = world.Path("log.txt");
    kit::ChildProcess child = kit::ChildProcess::StartMode("tracker_manager_start", {logPath});
    ASSERT_EQ(child.Wait(), 0) << "the start goes through";
    const std::string log = kit::ReadFile(logPath);
    EXPECT_NE(log.find("Tracking pl_app_launched with timestamp: "), std::string::npos);
    EXPECT_EQ(log.find("Tracking pl_first_launched with timestamp: ") != std::string::npos, c.reported);
    EXPECT_EQ(log.find("First launch already tracked, skipping.") != std::string::npos, !c.reported);
    EXPECT_EQ(log.find("'isFirstLaunchTracked' is not a boolean") != std::string::npos, c.warned);
    EXPECT_EQ(Json::parse(kit::ReadFile(SdkStatePath(world))).at("trackerState"),
              Json({{"isFirstLaunchTracked", true}}));
  }
}

// A sign-in as the web sign-in reports it: an af_login before any login screen, then a screen
// and another af_login; ends once the queue file args[0] is empty.
KIT_CHILD_MODE(tracker_manager_sign_in) {
  PelmorSDKPC::LogCapture log;
  PLSDKTrackerManager& tracking = PLSDKTrackerManager::getInstance();
  tracking.init(TrackingConfig());
  tracking.trackLogin("u-1", "login success");
  tracking.trackLoginScreenOpened();
  tracking.trackLogin("u-2", "register success");
  const bool sent = kit::WaitUntil([&] {
    const auto queue = tracking_test::ReadJsonFile(args.at(0));
    return queue && queue->value("first_open_sent", false) && queue->at("queue").empty();
  });
  const bool warned = log.contains("Login screen opened timestamp not set, delta_login will be 0.");
  tracking.shutdown();
  return sent && warned ? 0 : 1;
}

TEST(PLSDKTrackerManager, AfLoginCountsFromTheLastLoginScreen) {
  kit::TempWorld world;
  TrackingService service(world);
  kit::ChildProcess child =
      kit::ChildProcess::StartMode("tracker_manager_sign_in", {tracking_test::QueueFilePath(world)});
  ASSERT_EQ(child.Wait(), 0);
  // The tasks that queue the events run in any order, so the events are told apart by content.
  std::map<std::string, Json> events;
  for (const auto& post : service.posts()) {
    if (post.kind != "inapp") continue;
    const Json& value = post.body.at("event_value");
    events[post.body.at("event_name").get<std::string>() + " " + value.value("pl_user_id", std::string())] = value;
  }
  ASSERT_EQ(events.size(), 3u);
  const Json& first = events["af_login u-1"];
  const Json& screen = events["pl_login_screen_opened "];
  const Json& second = events["af_login u-2"];
  EXPECT_EQ(first.at("delta_login"), 0);
  EXPECT_EQ(first.at("pl_type"), "login success");
  EXPECT_EQ(second.at("delta_login"),
            second.at("timestamp").get<std::int64_t>() - screen.at("timestamp").get<std::int64_t>());
  EXPECT_EQ(second.at("pl_type"), "register success");
  for (const Json* value : {&first, &screen, &second}) {
    EXPECT_TRUE(value->at("delta").is_number_integer());
    EXPECT_TRUE(value->at("timestamp").is_number_integer());
  }
}

// A burst of events as a host tracks them, while the service holds first_open so that they stay
// in the queue file args[1]: writes to args[0] the threads before and right after the burst, then
// whether every event reached the file.
KIT_CHILD_MODE(tracker_manager_burst) {
  constexpr int kBurst = 300;
  PLSDKTrackerManager& tracking = PLSDKTrackerManager::getInstance();
  tracking.init(TrackingConfig());
  const int before = ManagerTestThreads();
  for (int i = 0; i < kBurst; ++i) tracking.trackEvent("burst_" + std::to_string(i), {{"i", i}});
  const int after = ManagerTestThreads();
  const bool allSaved = kit::WaitUntil([&] {
    const auto queue = tracking_test::ReadJsonFile(args.at(1));
    return queue && queue->at("queue").size() == kBurst + 1;  // and first_open
  });
  std::ofstream(args.at(0)) << before << " " << after << " " << allSaved;
  return 0;
}

// Events are handed to the tracking client's own threads, not to a thread each.
TEST(PLSDKTrackerManager, ABurstOfEventsStartsNoThreadPerEvent) {
  kit::TempWorld world;
  TrackingService service(world, tracking_test::HeldFirstOpen());
  const std::string resultPath = world.Path("burst.txt");
  kit::ChildProcess child =
      kit::ChildProcess::StartMode("tracker_manager_burst", {resultPath, tracking_test::QueueFilePath(world)});
  ASSERT_EQ(child.Wait(60s), 0);
  int before = 0;
  int after = 0;
  bool allSaved = false;
  std::ifstream(resultPath) >> before >> after >> allSaved;
  EXPECT_GT(before, 0);
  EXPECT_LE(after, before + 2) << "threads before the burst " << before << ", right after it " << after;
  EXPECT_TRUE(allSaved) << "every event in the queue file";
}

// The SDK's start, then gone at once as after a kill: args[0] "blocked" puts a folder where the
// queue file args[1] goes, so the event can never be saved.
KIT_CHILD_MODE(tracker_manager_first_launch) {
  if (args.at(0) == "blocked") std::filesystem::create_directories(args.at(1));
  PLSDKTrackerManager& tracking = PLSDKTrackerManager::getInstance();
  tracking.init(TrackingConfig());
  tracking.trackAppLaunched();
  tracking.trackFirstLaunched();
  std::_Exit(0);
}

// The first launch counts as reported only once its event is in the queue file.
TEST(PLSDKTrackerManager, TheFirstLaunchIsMarkedOnlyOnceItsEventIsSaved) {
  struct Case {
    const char* name;
    bool blocked;
  };
  const std::vector<Case> cases = {{"the queue file can be written", false}, {"it cannot", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TempWorld world;
    TrackingService service(world, tracking_test::HeldFirstOpen());
    kit::ChildProcess child = kit::ChildProcess::StartMode(
        "tracker_manager_first_launch", {c.blocked ? "blocked" : "open", tracking_test::QueueFilePath(world)});
    ASSERT_EQ(child.Wait(), 0);
    const std::optional<Json> state = tracking_test::ReadJsonFile(SdkStatePath(world));
    const bool marked = state && state->at("trackerState").value("isFirstLaunchTracked", false);
    EXPECT_EQ(marked, !c.blocked);
    if (c.blocked) continue;
    const std::optional<Json> queue = tracking_test::ReadQueueFile(world);
    ASSERT_TRUE(queue);
    bool saved = false;
    for (const Json& job : queue->at("queue"))
      saved = saved || job.value("event_name", std::string()) == "pl_first_launched";
    EXPECT_TRUE(saved) << queue->dump();
  }
}

// Logout and shutdown while the service holds a post: neither waits for it.
TEST(PLSDKTrackerManager, LogoutAndShutdownDoNotWaitForAStalledPost) {
  kit::TempWorld world;
  TrackingService service(world, tracking_test::HeldFirstOpen());
  PLSDKTrackerManager& tracking = PLSDKTrackerManager::getInstance();
  tracking.init(TrackingConfig());
  ASSERT_TRUE(kit::WaitUntil([&] { return service.posts().size() == 1; }));
  EXPECT_TRUE(tracking_test::IsGuidText(tracking.getAppsflyerId())) << tracking.getAppsflyerId();
  // Each well within the 30 s the stalled post would last.
  auto logout = std::async(std::launch::async, [&] {
    tracking.setUserID("");
    tracking.trackEvent("after_logout", Json::object());
  });
  ASSERT_EQ(logout.wait_for(10s), std::future_status::ready);
  auto shutdown = std::async(std::launch::async, [&] { tracking.shutdown(); });
  ASSERT_EQ(shutdown.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(service.posts().size(), 1u);
  EXPECT_EQ(tracking.getAppsflyerId(), "") << "no tracker after shutdown";
  const auto queue = tracking_test::ReadQueueFile(world);
  ASSERT_TRUE(queue);
  EXPECT_EQ(queue->at("queue").size(), 2u) << "first_open and the event kept for the next run";
}

}  // namespace
