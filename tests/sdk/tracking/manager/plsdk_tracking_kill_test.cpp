// An SDK host killed with SIGKILL while it posts, and again at random points over many restarts,
// loses no event: the queue file always parses, first_open is posted before every other event and
// never again once recorded, and every event reaches the service at least once. And a host killed
// at random moments after trackEvent returned loses no event that was already in the queue file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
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

// Tracking started as a host starts it, logging errors only.
PelmorSDKPC::PLSDKTrackerManager& StartKillTestTracking() {
  PelmorSDKPC::PLSDKLogSettings quiet;
  quiet.levels = {PelmorSDKPC::PLSDKLogLevel::ERROR};
  quiet.async = false;
  PelmorSDKPC::PLSDKLogger::getInstance()->configure(quiet);
  PelmorSDKPC::PLSDKConfig config;
  config.appsflyer_dev_key = tracking_test::kDevKey;
  config.appsflyer_app_id = tracking_test::kAppId;
  PelmorSDKPC::PLSDKTrackerManager& tracking = PelmorSDKPC::PLSDKTrackerManager::getInstance();
  tracking.init(config);
  return tracking;
}

// The host: starts tracking, with args[0] "queue" a session and the events, then waits to be
// killed.
KIT_CHILD_MODE(tracking_host) {
  PelmorSDKPC::PLSDKTrackerManager& tracking = StartKillTestTracking();
  if (args.at(0) == "queue") {
    tracking.trackEvent("__plsdk_session", Json::object());
    for (int i = 0; i < kEvents; ++i) tracking.trackEvent(EventName(i), {{"i", i}});
  }
  for (;;) pause();
}

// Random kill points whose seed is printed, so a failing series can be played again.
std::mt19937 SeededKillPoints() {
  const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::cout << "kill points seeded with " << seed << "\n";
  return std::mt19937(seed);
}

// What a read of the queue file finds: an unreadable file counts as empty and not drained.
struct QueueState {
  size_t jobs = 0;
  bool firstOpenSent = false;
  // first_open sent and nothing left to post.
  bool drained() const { return firstOpenSent && jobs == 0; }
};

QueueState ReadQueueState(const kit::TempWorld& world) {
  const std::optional<Json> file = ReadQueueFile(world);
  if (!file) return {};
  return {file->at("queue").size(), file->value("first_open_sent", false)};
}

// A host left to post a backlog of hundreds of events takes minutes on a loaded machine, so the
// wait fails only when the queue stops shrinking for the stall bound. One read every 100 ms:
// parsing the file is most of what the test process does meanwhile, beside the host it waits for.
bool WaitUntilDrained(const kit::TempWorld& world, std::chrono::seconds stall) {
  constexpr std::chrono::milliseconds kReadEvery{100};
  QueueState state = ReadQueueState(world);
  while (!state.drained()) {
    const size_t left = state.jobs;
    const auto shrank = [&] {
      state = ReadQueueState(world);
      return state.drained() || state.jobs < left;
    };
    if (!kit::WaitUntil(shrank, stall, kReadEvery)) return false;
  }
  return true;
}

TEST(PLSDKTrackingKill, AHostKilledDuringPostsAndAtRandomPointsLosesNoEvent) {
  kit::TempWorld world;
  TrackingReplies stalled;
  stalled.firstOpen = stalled.session = stalled.inapp = R"([{"action": "stall"}])";
  TrackingService service(world, stalled);
  std::mt19937 random = SeededKillPoints();

  // The session and the events queued while first_open hangs; killed during that post.
  {
    kit::ChildProcess host = kit::ChildProcess::StartMode("tracking_host", {"queue"});
    ASSERT_TRUE(
        kit::WaitUntil([&] { return ReadQueueState(world).jobs == kEvents + 2 && service.posts().size() == 1; }));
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
    if (postsToWaitFor > 0 && kit::WaitUntil([&] { return posted() || ReadQueueState(world).jobs == 0; }, 10s) &&
        posted()) {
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
    ASSERT_TRUE(WaitUntilDrained(world, 30s));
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

constexpr int kHandedPerHost = 20;
constexpr int kKills = 50;

// The host: starts tracking and, with args[0] a file and args[1] a round, tracks that round's
// events one by one, appending each name to the file once trackEvent has returned; then waits to
// be killed. Without arguments it only starts, to post what earlier hosts left.
KIT_CHILD_MODE(tracking_handing_host) {
  PelmorSDKPC::PLSDKTrackerManager& tracking = StartKillTestTracking();
  if (args.size() == 2) {
    const int handed = ::open(args[0].c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    for (int i = 0; i < kHandedPerHost; ++i) {
      const std::string name = "r" + args[1] + "_" + std::to_string(i);
      tracking.trackEvent(name, Json::object());
      const std::string line = name + "\n";
      if (::write(handed, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(i % 3));  // spreads the events over time
    }
  }
  for (;;) pause();
}

std::vector<std::string> HandedNames(const std::string& path) {
  std::istringstream lines(kit::ReadFile(path));
  std::vector<std::string> names;
  for (std::string name; std::getline(lines, name);) names.push_back(name);
  return names;
}

std::set<std::string> NamesInQueueFile(const kit::TempWorld& world) {
  std::set<std::string> names;
  const std::optional<Json> file = ReadQueueFile(world);
  if (!file) return names;
  for (const Json& job : file->at("queue")) names.insert(job.value("event_name", std::string()));
  return names;
}

std::map<std::string, int> EventArrivals(const TrackingService& service) {
  std::map<std::string, int> arrivals;
  for (const TrackingPost& post : service.posts()) {
    if (post.kind == "inapp") ++arrivals[post.body.value("event_name", std::string())];
  }
  return arrivals;
}

TEST(PLSDKTrackingKill, AHostKilledRightAfterTrackEventLosesNoEventThatWasInTheFile) {
  kit::TempWorld world;
  TrackingReplies replies;
  replies.firstOpen = replies.session = replies.inapp = R"([{"delayMs": 10, "status": 202}])";
  TrackingService service(world, replies);
  std::mt19937 random = SeededKillPoints();

  std::map<std::string, bool> savedAtKill;  // every event handed: in the file or posted when killed
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string handedPath = world.Path("handed_" + std::to_string(round) + ".txt");
    const size_t waitFor = 1 + random() % kHandedPerHost;
    kit::ChildProcess host = kit::ChildProcess::StartMode("tracking_handing_host", {handedPath, std::to_string(round)});
    ASSERT_TRUE(kit::WaitUntil([&] { return HandedNames(handedPath).size() >= waitFor; }, 30s));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 5000));  // the random moment
    host.Kill(SIGKILL);
    host.Wait();
    const std::set<std::string> inFile = NamesInQueueFile(world);
    const std::map<std::string, int> arrived = EventArrivals(service);
    for (const std::string& name : HandedNames(handedPath)) {
      savedAtKill[name] = inFile.count(name) > 0 || arrived.count(name) > 0;
    }
  }

  // A last host, left to post what the others saved.
  {
    kit::ChildProcess host = kit::ChildProcess::StartMode("tracking_handing_host", {});
    ASSERT_TRUE(WaitUntilDrained(world, 30s));
    host.Kill(SIGKILL);
    host.Wait();
  }

  const std::map<std::string, int> arrivals = EventArrivals(service);
  int lostBeforeTheFile = 0;
  int lostAfterTheFile = 0;
  int sentTwice = 0;
  for (const auto& [name, saved] : savedAtKill) {
    const auto arrived = arrivals.find(name);
    const int times = arrived == arrivals.end() ? 0 : arrived->second;
    if (times == 0) {
      (saved ? lostAfterTheFile : lostBeforeTheFile) += 1;
      EXPECT_FALSE(saved) << name << " was in the queue file when its host was killed, and never arrived";
    }
    sentTwice += times > 1;
  }
  std::cout << "kills " << kKills << ", events handed " << savedAtKill.size() << ", lost before the file "
            << lostBeforeTheFile << ", lost after the file " << lostAfterTheFile << ", sent twice " << sentTwice
            << "\n";
  EXPECT_EQ(lostAfterTheFile, 0);
}

}  // namespace
