/*
 * Checks how the monitor posts queued JSON texts to a collection service. Texts pushed before or
 * after Start are sent by one worker as JSON arrays of at most five, in the order they were
 * pushed. A batch is spared a second post only when the reply is a JSON object whose code is the
 * integer 0; otherwise it goes once more. Stop drains what is queued within limits.stopDrainWindow
 * and cuts off a post that outlasts it without retrying it. Warnings from AddWarning are never
 * posted, a second Start keeps the first address, and MakeMonitorConfig picks the application id.
 */
#include "report/monitor/monitor_warn_mgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "collection/collection_service.h"
#include "collection/trickling_service.h"
#include "kit/temp_world.h"
#include "kit/wait.h"

namespace GAMELAUNCHER {
namespace {

using namespace std::chrono_literals;
using report_test::Answer;
using report_test::ArrayElements;
using report_test::CollectionService;
using report_test::kClose;
using report_test::kStall;
using report_test::PostedBatches;
using report_test::SplitBatches;
using report_test::TricklingService;
using Clock = std::chrono::steady_clock;

// The texts of a posted batch, each a JSON text {"n": "..."}.
std::vector<std::string> Names(const std::string& body) {
  // Collects field n of each posted element, in posted order.
  std::vector<std::string> names;
  for (const auto& element : ArrayElements(body)) names.push_back(element["n"].asString());
  return names;
}

// The name is placed in the JSON unescaped, so it must hold no quote or backslash.
std::string Text(const std::string& name) { return R"({"n":")" + name + R"("})"; }

class MonitorWarnMgrTest : public testing::Test {
 protected:
  // Every test starts from post bounds of {1, 1}; the stop tests put back the defaults.
  MonitorWarnMgrTest() { limits.post = {1, 1}; }

  kit::TempWorld world;
  MonitorLimits limits;
};

TEST_F(MonitorWarnMgrTest, TextsQueuedTogetherGoInBatchesOfAtMostFive) {
  CollectionService service(world, {Answer(R"({"code":0})")});
  MonitorWarnMgr monitor(limits);
  for (int i = 1; i <= 7; ++i) monitor.Push(Text("t" + std::to_string(i)));
  // The seven texts were queued before Start and go out as a batch of five, then a batch of two.
  monitor.Start({}, service.url());
  const auto bodies = service.WaitForBodies(2);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(Names(bodies[0]), (std::vector<std::string>{"t1", "t2", "t3", "t4", "t5"}));
  EXPECT_EQ(Names(bodies[1]), (std::vector<std::string>{"t6", "t7"}));
}

// Whether the first text is posted again depends only on its reply: the integer code 0 counts,
// even under status 500.
TEST_F(MonitorWarnMgrTest, OnlyTheIntegerCodeZeroSparesTheSecondPost) {
  struct Case {
    const char* name;
    std::string reply;
    std::size_t posts;
  };
  const Case cases[] = {
      {"accepted", Answer(R"({"code":0})"), 1},
      {"accepted with an error status", Answer(R"({"code":0})", 500), 1},
      {"a code that is a text", Answer(R"({"code":"0"})"), 2},
      {"no code", Answer(R"({"ok":true})"), 2},
      {"not JSON", Answer("thanks"), 2},
      {"refused", Answer(R"({"code":1})"), 2},
      {"closed without a reply", kClose, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The second reply repeats the case's, so a count of 2 for a failing reply also shows that the
    // first batch is not posted a third time. The third reply accepts whatever comes next.
    CollectionService service(world, {c.reply, c.reply, Answer(R"({"code":0})")});
    MonitorWarnMgr monitor(limits);
    monitor.Start({}, service.url());
    monitor.Push(Text("first"));
    // Waits for the first text's first post before pushing the marker.
    service.WaitForBodies(1);
    // One worker posts one batch after another: once the marker arrives, the first is done.
    monitor.Push(Text("marker"));
    std::vector<std::string> bodies;
    kit::WaitUntil(
        [&] {
          bodies = service.Bodies();
          return !bodies.empty() && Names(bodies.back()) == std::vector<std::string>{"marker"};
        },
        20s);
    ASSERT_FALSE(bodies.empty());
    ASSERT_EQ(Names(bodies.back()), std::vector<std::string>{"marker"});
    // The bodies before the marker's are the first text's posts: 1 when accepted, 2 when posted
    // again.
    EXPECT_EQ(bodies.size() - 1, c.posts);
  }
}

// With a silent service, the two texts form one batch that is cut off at the window. In the last
// case, the batch of five is acknowledged and the batch of two is cut off.
TEST_F(MonitorWarnMgrTest, WhatIsQueuedAtStopIsPostedWithinTheWindow) {
  struct Case {
    const char* name;
    std::vector<std::string> replies;
    int texts;
    std::vector<std::size_t> batches;
  };
  const Case cases[] = {
      {"an accepting service", {Answer(R"({"code":0})")}, 7, {5, 2}},
      {"a silent service", {kStall}, 2, {2}},
      {"a service that takes the first batch, then goes silent", {Answer(R"({"code":0})"), kStall}, 7, {5, 2}},
  };
  limits.post = PostBounds();  // one post alone could outlast the window several times
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CollectionService service(world, c.replies);
    MonitorWarnMgr monitor(limits);
    std::vector<std::string> queued;
    for (int i = 1; i <= c.texts; ++i) queued.push_back("t" + std::to_string(i));
    for (const auto& name : queued) monitor.Push(Text(name));
    monitor.Start({}, service.url());
    const auto stopped = Clock::now();
    monitor.Stop();
    // Stop must return within the drain window plus 3 s of slack, even against a silent service.
    EXPECT_LT(Clock::now() - stopped, limits.stopDrainWindow + 3s);
    // Each text went once: an acknowledged batch is not posted again, a cut-off one not retried.
    const PostedBatches posted = SplitBatches(service.Bodies(), Names);
    EXPECT_EQ(posted.items, queued);
    EXPECT_EQ(posted.sizes, c.batches);
  }
}

TEST_F(MonitorWarnMgrTest, StopCutsOffAPostToATricklingService) {
  TricklingService service;
  limits.post = PostBounds();
  MonitorWarnMgr monitor(limits);
  monitor.Start({}, service.url());
  monitor.Push(Text("one"));
  // Waits until the service holds the post, so Stop meets a post still in progress.
  ASSERT_TRUE(kit::WaitUntil([&] { return service.Posts() == 1; }, 20s));
  const auto stopped = Clock::now();
  monitor.Stop();
  EXPECT_LT(Clock::now() - stopped, limits.stopDrainWindow + 3s);
  // There is still only one post: the cut-off post is not retried.
  EXPECT_EQ(service.Posts(), 1u);
}

TEST_F(MonitorWarnMgrTest, AWarningIsNeitherKeptNorPosted) {
  CollectionService service(world, {Answer(R"({"code":0})")});
  MonitorWarnMgr monitor(limits);
  monitor.Start({}, service.url());
  MonitorWarnInfo warning;
  warning.account = "u1";
  warning.source = "vtv_sdk";
  warning.category = "download";
  warning.code = "104001";
  // The warning is added between Start and the marker; the only body holds the marker alone.
  monitor.AddWarning(warning);
  monitor.Push(Text("marker"));
  const auto bodies = service.WaitForBodies(1);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(Names(bodies[0]), std::vector<std::string>{"marker"});
}

TEST_F(MonitorWarnMgrTest, ASecondStartKeepsTheFirstAddressAndAStartAfterStopRunsAgain) {
  CollectionService service(world, {Answer(R"({"code":0})")});
  MonitorWarnMgr monitor(limits);
  monitor.Start({}, service.url());
  // A Start while the monitor is running keeps /collect.
  monitor.Start({}, service.services().url("/elsewhere"));
  monitor.Push(Text("one"));
  service.WaitForBodies(1);
  monitor.Stop();
  // After Stop, a Start takes the new address.
  monitor.Start({}, service.services().url("/restarted"));
  monitor.Push(Text("two"));
  service.WaitForBodies(2);
  const auto requests = service.services().requests();  // the unknown path's 404 is posted again
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/collect");
  // The first text was acknowledged at /collect, so the next request is the restarted run's text
  // at /restarted and not the first text again.
  EXPECT_EQ(requests[1].path, "/restarted");
  EXPECT_EQ(Names(requests[1].body), std::vector<std::string>{"two"});
}

TEST(MonitorConfig, TheApplicationIdIsTheBrandSdksWhenThereIsOne) {
  struct Case {
    const char* name;
    std::string brandSdkAppId;
    std::string opAppId;
    std::string appId;
  };
  // appId is brandSdkAppId when that is non-empty, else opAppId. The game version, OS description
  // and scheme id are copied over from the config.
  const Case cases[] = {{"brand SDK's", "dv-7", "op-3", "dv-7"}, {"else the channel's", "", "op-3", "op-3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameConfig config;
    config.os = "Windows 10_64";
    config.sdkVersion = "1.2.5.1003";
    config.gameVersion.Set("1.0.7");
    config.deviceId = "5f3a9c";
    config.brandSdkAppId = c.brandSdkAppId;
    config.opAppId = c.opAppId;
    config.confId = "c9";
    config.schemeId = "s2";
    const MonitorConfig monitor = MakeMonitorConfig(config);
    EXPECT_EQ(monitor.appId, c.appId);
    EXPECT_EQ(monitor.gameVersion, "1.0.7");
    EXPECT_EQ(monitor.osDescription, "Windows 10_64");
    EXPECT_EQ(monitor.schemeId, "s2");
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
