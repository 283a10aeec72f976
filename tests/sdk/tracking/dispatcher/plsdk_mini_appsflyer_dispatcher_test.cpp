// The dispatcher against a real tracking service: which job goes first, how each reply is
// classified, retries, the queue file while posts are out, and calls made during a post.
#include "sdk/tracking/dispatcher/plsdk_mini_appsflyer_dispatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "kit/wait.h"
#include "sdk/tracking/utils/plsdk_mini_appsflyer_utils.h"
#include "tracking_service.h"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using PelmorSDKPC::PLSDKMiniAppsflyerDispatcher;
using PelmorSDKPC::PLSDKMiniAppsflyerDispatcherLimits;
using PelmorSDKPC::PLSDKMiniAppsflyerSendOutcome;
using PelmorSDKPC::PLSDKMiniAppsflyerSendResult;
using tracking_test::Kinds;
using tracking_test::ReadQueueFile;
using tracking_test::TrackingReplies;
using tracking_test::TrackingService;

constexpr const char* kDeviceId = "0b7c4a52-3d4e-4f60-8a9b-0c1d2e3f4a5b";

PLSDKMiniAppsflyerDispatcherLimits ShortLimits() {
  PLSDKMiniAppsflyerDispatcherLimits limits;
  limits.backoffStep = 100ms;
  limits.firstOpenWait = 50ms;
  return limits;
}

bool Start(PLSDKMiniAppsflyerDispatcher& dispatcher) {
  return dispatcher.initialize(tracking_test::kDevKey, tracking_test::kAppId, "nativepc", kDeviceId);
}

// The queue file's jobs as kinds ("first_open", "session", "inapp:NAME").
std::vector<std::string> QueuedKinds(const kit::TempWorld& world) {
  std::vector<std::string> kinds;
  const std::optional<Json> file = ReadQueueFile(world);
  if (!file) return {"(no file)"};
  for (const Json& job : file->at("queue")) {
    const std::string type = job.at("type");
    kinds.push_back(type == "inapp" ? "inapp:" + job.at("event_name").get<std::string>() : type);
  }
  return kinds;
}

bool FileFlag(const kit::TempWorld& world, const char* flag) {
  const std::optional<Json> file = ReadQueueFile(world);
  return file && file->value(flag, false);
}

// A dispatcher in a world of its own whose service answers first_open as firstOpenReplies say.
struct FirstOpenWorld {
  explicit FirstOpenWorld(const std::string& firstOpenReplies)
      : service(world, [&] {
          TrackingReplies replies;
          replies.firstOpen = firstOpenReplies;
          return replies;
        }()) {}

  // Starts the dispatcher, asks for first_open and waits until its post has reached the service.
  bool PostFirstOpen() {
    return Start(dispatcher) && dispatcher.enqueueEnsureFirstOpen() &&
           kit::WaitUntil([&] { return service.posts().size() == 1; });
  }

  kit::TempWorld world;
  TrackingService service;
  PLSDKMiniAppsflyerDispatcher dispatcher{ShortLimits()};
};

TEST(PLSDKMiniAppsflyerDispatcher, RepliesAreClassifiedByStatus) {
  struct Case {
    const char* name;
    bool ok;
    long status;
    PLSDKMiniAppsflyerSendOutcome outcome;
  };
  const std::vector<Case> cases = {
      {"accepted", true, 202, PLSDKMiniAppsflyerSendOutcome::Success},
      {"no response", false, 0, PLSDKMiniAppsflyerSendOutcome::Transient},
      {"bad request", false, 400, PLSDKMiniAppsflyerSendOutcome::NonRetryable},
      {"unauthorised", false, 401, PLSDKMiniAppsflyerSendOutcome::NonRetryable},
      {"last client error", false, 499, PLSDKMiniAppsflyerSendOutcome::NonRetryable},
      {"request time-out", false, 408, PLSDKMiniAppsflyerSendOutcome::Transient},
      {"too many requests", false, 429, PLSDKMiniAppsflyerSendOutcome::Transient},
      {"server error", false, 500, PLSDKMiniAppsflyerSendOutcome::Transient},
      {"unavailable", false, 503, PLSDKMiniAppsflyerSendOutcome::Transient},
      {"OK is not accepted", false, 200, PLSDKMiniAppsflyerSendOutcome::Permanent},
      {"informational", false, 101, PLSDKMiniAppsflyerSendOutcome::Permanent},
      {"redirect", false, 302, PLSDKMiniAppsflyerSendOutcome::Permanent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PLSDKMiniAppsflyerSendResult result;
    result.ok = c.ok;
    result.httpStatus = c.status;
    EXPECT_EQ(PelmorSDKPC::classifySendResult(result), c.outcome);
  }
}

// first_open goes first, whatever was queued before it; a reply that settles it lets the rest go.
TEST(PLSDKMiniAppsflyerDispatcher, FirstOpenGoesFirstAndItsReplyDecidesWhatFollows) {
  struct Case {
    const char* name;
    std::string firstOpenReplies;
    std::vector<std::string> posts;  // in order, once the queue is empty
    bool sent;
    bool blocked;
  };
  const std::vector<Case> cases = {
      {"accepted", R"([{"status": 202}])", {"first_open", "session", "inapp:buy"}, true, false},
      {"refused for good: only first_open is blocked",
       R"([{"status": 400}])",
       {"first_open", "session", "inapp:buy"},
       false,
       true},
      {"OK is dropped and asked again while jobs wait",
       R"([{"status": 200}, {"status": 202}])",
       {"first_open", "first_open", "session", "inapp:buy"},
       true,
       false},
      {"a connection closed without reply is retried",
       R"([{"action": "close"}, {"status": 202}])",
       {"first_open", "first_open", "session", "inapp:buy"},
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TempWorld world;
    TrackingReplies replies;
    replies.firstOpen = c.firstOpenReplies;
    TrackingService service(world, replies);
    PLSDKMiniAppsflyerDispatcher dispatcher(ShortLimits());
    // Enqueued before the worker runs: session and the event wait for first_open.
    ASSERT_TRUE(Start(dispatcher));
    ASSERT_TRUE(dispatcher.enqueueSession());
    ASSERT_TRUE(dispatcher.enqueueInappEvent("buy", {{"price", 3}}));
    ASSERT_TRUE(kit::WaitUntil([&] { return service.posts().size() >= c.posts.size() && QueuedKinds(world).empty(); }));
    dispatcher.shutdown();
    EXPECT_EQ(Kinds(service.posts()), c.posts);
    EXPECT_EQ(FileFlag(world, "first_open_sent"), c.sent);
    EXPECT_EQ(FileFlag(world, "first_open_blocked"), c.blocked);
    EXPECT_EQ(dispatcher.isFirstOpenSent(), c.sent);
  }
}

TEST(PLSDKMiniAppsflyerDispatcher, ABlockedFirstOpenIsNeverAskedForAgain) {
  kit::TempWorld world;
  TrackingReplies replies;
  replies.firstOpen = R"([{"status": 400}])";
  TrackingService service(world, replies);
  {
    PLSDKMiniAppsflyerDispatcher dispatcher(ShortLimits());
    ASSERT_TRUE(Start(dispatcher));
    ASSERT_TRUE(dispatcher.enqueueEnsureFirstOpen());
    ASSERT_TRUE(kit::WaitUntil([&] { return FileFlag(world, "first_open_blocked"); }));
  }
  PLSDKMiniAppsflyerDispatcher dispatcher(ShortLimits());
  ASSERT_TRUE(Start(dispatcher));
  EXPECT_TRUE(dispatcher.enqueueEnsureFirstOpen()) << "taken, and ignored";
  ASSERT_TRUE(dispatcher.enqueueInappEvent("after", Json::object()));
  ASSERT_TRUE(kit::WaitUntil([&] { return service.posts().size() == 2; }));
  dispatcher.shutdown();
  EXPECT_EQ(Kinds(service.posts()), (std::vector<std::string>{"first_open", "inapp:after"}));
}

// Each post of a job is signed over its own body; the service answers only signed posts.
TEST(PLSDKMiniAppsflyerDispatcher, AJobUnavailableFourTimesIsDroppedAfterGrowingDelays) {
  kit::TempWorld world;
  TrackingReplies replies;
  replies.session = R"([{"status": 503}])";
  TrackingService service(world, replies);
  const PLSDKMiniAppsflyerDispatcherLimits limits = ShortLimits();
  PLSDKMiniAppsflyerDispatcher dispatcher(limits);
  ASSERT_TRUE(Start(dispatcher));
  ASSERT_TRUE(dispatcher.enqueueSession());
  ASSERT_TRUE(kit::WaitUntil([&] { return service.posts().size() == 5 && QueuedKinds(world).empty(); }));
  dispatcher.shutdown();
  const auto posts = service.posts();
  ASSERT_EQ(Kinds(posts), (std::vector<std::string>{"first_open", "session", "session", "session", "session"}));
  std::set<std::string> requestIds;
  for (size_t i = 1; i < posts.size(); ++i) {
    requestIds.insert(posts[i].body.at("request_id").get<std::string>());
    if (i >= 2) {
      const std::int64_t gap =
          posts[i].body.at("timestamp").get<std::int64_t>() - posts[i - 1].body.at("timestamp").get<std::int64_t>();
      EXPECT_GE(gap, (static_cast<std::int64_t>(i) - 1) * limits.backoffStep.count()) << "before post " << i;
    }
    EXPECT_EQ(posts[i].signature,
              PelmorSDKPC::PLSDKMiniAppsflyerUtils::hmacSha256Hex(tracking_test::kDevKey, posts[i].rawBody));
  }
  EXPECT_EQ(requestIds.size(), 4u) << "every post has its own request id";
}

// A post that never arrives signed is refused and dropped at once.
TEST(PLSDKMiniAppsflyerDispatcher, APostSignedWithAnotherKeyIsRefusedAndDropped) {
  kit::TempWorld world;
  TrackingService service(world);
  PLSDKMiniAppsflyerDispatcher dispatcher(ShortLimits());
  ASSERT_TRUE(dispatcher.initialize("AnotherDevKey000000000", tracking_test::kAppId, "nativepc", kDeviceId));
  ASSERT_TRUE(dispatcher.enqueueEnsureFirstOpen());
  ASSERT_TRUE(kit::WaitUntil([&] { return FileFlag(world, "first_open_blocked"); }));
  EXPECT_EQ(service.posts().size(), 1u);
}

// The job being posted stays in the file until its reply is classified: a process killed during
// the post sends it again on the next run.
TEST(PLSDKMiniAppsflyerDispatcher, AJobStaysInTheFileWhileItsPostIsOut) {
  FirstOpenWorld place(R"([{"action": "stall"}])");
  ASSERT_TRUE(place.PostFirstOpen());
  // The file is written by the saver thread, maybe after the post went out.
  EXPECT_TRUE(kit::WaitUntil([&] { return QueuedKinds(place.world) == std::vector<std::string>{"first_open"}; }));
}

// Enqueues and logout's customer id do not wait for a post that hangs; shutdown ends it.
TEST(PLSDKMiniAppsflyerDispatcher, CallsDuringAStalledPostReturnWithoutWaitingForIt) {
  FirstOpenWorld place(R"([{"action": "stall"}])");
  ASSERT_TRUE(place.PostFirstOpen());
  PLSDKMiniAppsflyerDispatcher& dispatcher = place.dispatcher;
  // Each well within the 30 s the stalled post would last.
  auto calls = std::async(std::launch::async, [&] {
    dispatcher.setCustomerUserId("");
    dispatcher.enqueueSession();
    dispatcher.enqueueInappEvent("during", Json::object());
    return dispatcher.isFirstOpenSent();
  });
  ASSERT_EQ(calls.wait_for(10s), std::future_status::ready);
  EXPECT_FALSE(calls.get());
  auto shutdown = std::async(std::launch::async, [&] { dispatcher.shutdown(); });
  ASSERT_EQ(shutdown.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(QueuedKinds(place.world), (std::vector<std::string>{"first_open", "session", "inapp:during"}))
      << "the cut post's job kept for the next run";
}

// A reply that comes while shutdown waits is classified and saved, so an accepted first_open is
// never sent again.
TEST(PLSDKMiniAppsflyerDispatcher, AnOutcomeThatArrivesDuringShutdownIsSaved) {
  FirstOpenWorld place(R"([{"delayMs": 300, "status": 202}])");
  ASSERT_TRUE(place.PostFirstOpen());
  place.dispatcher.shutdown();
  EXPECT_TRUE(FileFlag(place.world, "first_open_sent"));
  EXPECT_EQ(QueuedKinds(place.world), std::vector<std::string>{});
}

TEST(PLSDKMiniAppsflyerDispatcher, ARetryTimeFarAheadIsBroughtIn) {
  kit::TempWorld world;
  TrackingService service(world);
  const std::int64_t yearAhead = PelmorSDKPC::PLSDKMiniAppsflyerUtils::nowMsUtc() + 365LL * 24 * 3600 * 1000;
  world.WriteFile("home/.config/PelmorSDK/appsflyer_queue_id1234567.json",
                  Json{{"first_open_sent", true},
                       {"queue", {{{"type", "session"}, {"next_retry_at_ms_utc", yearAhead}, {"id", "s1"}}}}}
                      .dump());
  PLSDKMiniAppsflyerDispatcher dispatcher(ShortLimits());
  ASSERT_TRUE(Start(dispatcher));
  EXPECT_TRUE(kit::WaitUntil([&] { return service.posts().size() == 1; }));
  EXPECT_EQ(Kinds(service.posts()), std::vector<std::string>{"session"});
}

TEST(PLSDKMiniAppsflyerDispatcher, EnqueuesMergeFirstOpenAndSessionAndLimitEvents) {
  kit::TempWorld world;
  TrackingService service(world, tracking_test::HeldFirstOpen());
  PLSDKMiniAppsflyerDispatcherLimits limits = ShortLimits();
  limits.maxQueueSize = 4;
  PLSDKMiniAppsflyerDispatcher dispatcher(limits);
  EXPECT_FALSE(dispatcher.enqueueSession()) << "not initialized";
  ASSERT_TRUE(Start(dispatcher));
  EXPECT_TRUE(dispatcher.enqueueEnsureFirstOpen());
  EXPECT_TRUE(dispatcher.enqueueEnsureFirstOpen());
  EXPECT_TRUE(dispatcher.enqueueSession());
  EXPECT_TRUE(dispatcher.enqueueSession());
  EXPECT_FALSE(dispatcher.enqueueInappEvent("", Json::object()));
  EXPECT_TRUE(dispatcher.enqueueInappEvent("a", Json::array()));
  EXPECT_TRUE(dispatcher.enqueueInappEvent("b", Json::object()));
  EXPECT_FALSE(dispatcher.enqueueInappEvent("c", Json::object())) << "the queue is full";
  ASSERT_TRUE(dispatcher.waitUntilSaved(10s));
  EXPECT_EQ(QueuedKinds(world), (std::vector<std::string>{"first_open", "session", "inapp:a", "inapp:b"}));
  EXPECT_EQ(ReadQueueFile(world)->at("queue")[2].at("event_params"), Json::object());
  dispatcher.shutdown();
}

}  // namespace

namespace {

// The session being posted reports an earlier start: one asked for meanwhile is posted as well.
TEST(PLSDKMiniAppsflyerDispatcher, ASessionAskedForDuringASessionPostIsPostedToo) {
  kit::TempWorld world;
  TrackingReplies replies;
  replies.session = R"([{"delayMs": 500, "status": 202}, {"status": 202}])";
  TrackingService service(world, replies);
  PLSDKMiniAppsflyerDispatcher dispatcher(ShortLimits());
  ASSERT_TRUE(Start(dispatcher));
  ASSERT_TRUE(dispatcher.enqueueSession());
  ASSERT_TRUE(kit::WaitUntil([&] { return service.posts().size() == 2; }));
  ASSERT_TRUE(dispatcher.enqueueSession());
  ASSERT_TRUE(kit::WaitUntil([&] { return service.posts().size() == 3 && QueuedKinds(world).empty(); }));
  dispatcher.shutdown();
  EXPECT_EQ(Kinds(service.posts()), (std::vector<std::string>{"first_open", "session", "session"}));
}

}  // namespace

namespace {

// A file that records first_open as settled but still lists a first_open job (written by an
// older build, or edited) never makes it post again.
TEST(PLSDKMiniAppsflyerDispatcher, AFirstOpenJobLeftInASettledFileIsNotPosted) {
  struct Case {
    const char* name;
    const char* flag;
  };
  const std::vector<Case> cases = {{"sent", "first_open_sent"}, {"blocked", "first_open_blocked"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TempWorld world;
    TrackingService service(world);
    world.WriteFile("home/.config/PelmorSDK/appsflyer_queue_id1234567.json",
                    Json{{c.flag, true}, {"queue", {{{"type", "first_open"}}, {{"type", "session"}}}}}.dump());
    PLSDKMiniAppsflyerDispatcher dispatcher(ShortLimits());
    ASSERT_TRUE(Start(dispatcher));
    ASSERT_TRUE(kit::WaitUntil([&] { return QueuedKinds(world).empty(); }));
    dispatcher.shutdown();
    EXPECT_EQ(Kinds(service.posts()), std::vector<std::string>{"session"});
  }
}

}  // namespace

namespace {

// A kill between a write and its rename leaves a temporary beside the queue file; the next start
// removes those of its own file and nothing else.
TEST(PLSDKMiniAppsflyerDispatcher, AStartRemovesTheTemporariesOfItsQueueFile) {
  kit::TempWorld world;
  TrackingService service(world);
  const std::string folder = "home/.config/PelmorSDK/";
  const std::vector<std::string> ours = {"appsflyer_queue_id1234567.json.aB3xY9",
                                         "appsflyer_queue_id1234567.json.000000"};
  const std::vector<std::string> others = {
      "appsflyer_queue_id1234567.json",         "appsflyer_queue_id1234567.json.aB3xY",
      "appsflyer_queue_id1234567.json.aB3xY9z", "appsflyer_queue_other.json.aB3xY9",
      "appsflyer_state_id1234567.json.aB3xY9",  "appsflyer_queue_id1234567.json.a-3xY9"};
  world.WriteFile(folder + "appsflyer_queue_id1234567.json",
                  Json{{"first_open_sent", true}, {"queue", Json::array()}}.dump());
  for (const std::string& name : ours) world.WriteFile(folder + name, "{");
  for (const std::string& name : others) {
    if (name != "appsflyer_queue_id1234567.json") world.WriteFile(folder + name, "{");
  }
  PLSDKMiniAppsflyerDispatcher dispatcher(ShortLimits());
  ASSERT_TRUE(Start(dispatcher));
  dispatcher.shutdown();
  for (const std::string& name : ours) EXPECT_FALSE(std::filesystem::exists(world.Path(folder + name))) << name;
  for (const std::string& name : others) EXPECT_TRUE(std::filesystem::exists(world.Path(folder + name))) << name;
}

}  // namespace
