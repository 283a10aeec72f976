// An SDK host killed with SIGKILL while it posts, and again at random points over many restarts,
// loses no event: the queue file always parses, first_open is posted before every other event and
// never again once recorded, and every event reaches the service at least once.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kit/child_process.h"
#include "kit/wait.h"
#include "sdk/base/config/plsdk_config.h"
#include "sdk/base/log/plsdk_logger.h"
#include "sdk/tracking/manager/plsdk_tracker_manager.h"
#include "tracking_service.h"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using tracking_test::ReadQueueFile;
using tracking_test::TrackingPost;
using tracking_test::TrackingReplies;
using tracking_test::TrackingService;

constexpr int kEvents = 20;
constexpr int kRestarts = 50;

std::string EventName(int i) { return "event_" + std::to_string(i); }

// The host: starts tracking, with args[0] "queue" a session and the events, then waits to be
// killed.
KIT_CHILD_MODE(tracking_host) {
  PelmorSDKPC::PLSDKLogSettings quiet;
  quiet.levels = {PelmorSDKPC::PLSDKLogLevel::ERROR};
  quiet.async = false;
  PelmorSDKPC::PLSDKLogger::getInstance()->configure(quiet);
  PelmorSDKPC::PLSDKConfig config;
  config.appsflyer_dev_key = tracking_test::kDevKey;
  config.appsflyer_app_id = tracking_test::kAppId;
  PelmorSDKPC::PLSDKTrackerManager& tracking = PelmorSDKPC::PLSDKTrackerManager::getInstance();
  tracking.init(config);
  if (args.at(0) == "queue") {
    tracking.trackEvent("__plsdk_session", Json::object());
    for (int i = 0; i < kEvents; ++i) tracking.trackEvent(EventName(i), {{"i", i}});
  }
  for (;;) pause();
}

size_t QueuedJobs(const kit::TempWorld& world) {
  const std::optional<Json> file = ReadQueueFile(world);
  return file ? file->at("queue").size() : 0;
}

TEST(PLSDKTrackingKill, AHostKilledDuringPostsAndAtRandomPointsLosesNoEvent) {
  kit::TempWorld world;
  TrackingReplies stalled;
  stalled.firstOpen = stalled.session = stalled.inapp = R"([{"action": "stall"}])";
  TrackingService service(world, stalled);
  const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::cout << "kill points seeded with " << seed << "\n";
  std::mt19937 random(seed);

  // The session and the events queued while first_open hangs; killed during that post.
  {
    kit::ChildProcess host = kit::ChildProcess::StartMode("tracking_host", {"queue"});
    ASSERT_TRUE(kit::WaitUntil([&] { return QueuedJobs(world) == kEvents + 2 && service.posts().size() == 1; }));
    host.Kill(SIGKILL);
    host.Wait();
  }
  ASSERT_TRUE(ReadQueueFile(world)) << "the queue file parses after the kill";
  const size_t stalledPosts = service.posts().size();

  // Replies that take a moment, so that many kills fall while a post is out.
  TrackingReplies slow;
  slow.firstOpen = slow.session = slow.inapp = R"([{"delayMs": 30, "status": 202}])";
  service.SetReplies(slow);
  int killsDuringAPost = 0;
  size_t firstOpenPostsWhenRecorded = 0;
  bool recorded = false;
  for (int restart = 0; restart < kRestarts; ++restart) {
    SCOPED_TRACE("restart " + std::to_string(restart));
    const size_t before = service.posts().size();
    const int postsToWaitFor = static_cast<int>(random() % 3);
    kit::ChildProcess host = kit::ChildProcess::StartMode("tracking_host", {"resume"});
    // Until the host has posted that many times, or has nothing left to post.
    const auto posted = [&] { return service.posts().size() >= before + postsToWaitFor; };
    if (postsToWaitFor > 0 && kit::WaitUntil([&] { return posted() || QueuedJobs(world) == 0; }, 10s) && posted()) {
      ++killsDuringAPost;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));  // the random point
    host.Kill(SIGKILL);
    host.Wait();
    const std::optional<Json> file = ReadQueueFile(world);
    ASSERT_TRUE(file) << "the queue file parses after every kill";
    if (!recorded && file->value("first_open_sent", false)) {
      recorded = true;
      for (const TrackingPost& post : service.posts()) firstOpenPostsWhenRecorded += post.kind == "first_open";
    }
  }

  // A last run left to finish the queue.
  {
    kit::ChildProcess host = kit::ChildProcess::StartMode("tracking_host", {"resume"});
    ASSERT_TRUE(kit::WaitUntil(
        [&] {
          const std::optional<Json> file = ReadQueueFile(world);
          return file && file->value("first_open_sent", false) && file->at("queue").empty();
        },
        30s));
    host.Kill(SIGKILL);
    host.Wait();
  }
  if (!recorded) {
    for (const TrackingPost& post : service.posts()) firstOpenPostsWhenRecorded += post.kind == "first_open";
  }

  const std::vector<TrackingPost> posts = service.posts();
  std::map<std::string, int> arrivals;
  size_t firstOpenPosts = 0;
  size_t firstAnsweredFirstOpen = posts.size();
  size_t firstOtherPost = posts.size();
  for (size_t i = 0; i < posts.size(); ++i) {
    if (posts[i].kind == "first_open") {
      ++firstOpenPosts;
      if (i >= stalledPosts && firstAnsweredFirstOpen == posts.size()) firstAnsweredFirstOpen = i;
      continue;
    }
    if (firstOtherPost == posts.size()) firstOtherPost = i;
    ++arrivals[posts[i].kind == "session" ? "session" : posts[i].body.value("event_name", std::string())];
  }
  EXPECT_LT(firstAnsweredFirstOpen, firstOtherPost) << "first_open is accepted before any other post";
  EXPECT_EQ(firstOpenPosts, firstOpenPostsWhenRecorded) << "no first_open after it was recorded";
  EXPECT_GE(arrivals["session"], 1);
  int arrived = 0;
  int duplicates = 0;
  for (int i = 0; i < kEvents; ++i) {
    EXPECT_GE(arrivals[EventName(i)], 1) << EventName(i) << " never arrived";
    arrived += arrivals[EventName(i)] >= 1;
    duplicates += std::max(arrivals[EventName(i)] - 1, 0);
  }
  std::cout << "restarts " << kRestarts << ", kills right after a post reached the service " << killsDuringAPost + 1
            << ", posts " << posts.size() << " (first_open " << firstOpenPosts << ", session " << arrivals["session"]
            << "), events arrived " << arrived << " of " << kEvents << ", repeated arrivals " << duplicates << "\n";
}

}  // namespace
