/*
 * Tests ReportMgr against local HTTP services. A CollectionService answers posts from a list of
 * replies, where kStall and kClose stand in for a stall or a closed connection; a TricklingService
 * is one whose posts the tests expect bounds to cut off. Reports go into a queue, and the worker
 * that Start launches posts them in batches of at most ten, reading the collect URL from the
 * shared ReportContextTexts for every batch. Stop drains the queue within a window, ReportSync and
 * ReportSyncEx post at once, and PostJson and PostForm expose the outcome of one transfer. Every
 * reporter's stamp function returns kStamp, so record text is fixed.
 */
#include "report/events/report_mgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "collection/collection_service.h"
#include "collection/trickling_service.h"
#include "events/record_columns.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "support/net/http_client.h"

namespace GAMELAUNCHER {
namespace {

using namespace std::chrono_literals;
using report_test::Answer;
using report_test::ArrayElements;
using report_test::CollectionService;
using report_test::kClose;
using report_test::kStall;
using report_test::PostedBatches;
using report_test::ReadClientEventRecord;
using report_test::SplitBatches;
using report_test::TricklingService;
using Clock = std::chrono::steady_clock;

const RecordStamp kStamp{"1700000000", "2023-11-14 22:13:20", "10.0.0.5"};

// The labels (extra_1) of the records of a posted batch, in order.
std::vector<std::string> Labels(const std::string& body) {
  std::vector<std::string> labels;
  // Each array element is one record, and extra_1 holds the event's label, so this gives the
  // labels in posted order.
  for (const auto& record : ArrayElements(body)) labels.push_back(ReadClientEventRecord(record).columns["extra_1"]);
  return labels;
}

// Both ends are included: Numbered("r", 1, 3) gives r1, r2, r3.
std::vector<std::string> Numbered(const std::string& prefix, int from, int to) {
  std::vector<std::string> labels;
  for (int i = from; i <= to; ++i) labels.push_back(prefix + std::to_string(i));
  return labels;
}

class ReportMgrTest : public testing::Test {
 protected:
  ReportMgrTest() {
    // Kept short, so a record queued alone is posted soon instead of waiting for a companion.
    limits.loneRecordWait = 100ms;
    limits.post = {1, 1};
    texts->Set({"device", "", "408", "3501", "", "1.2.5.1003"});
  }

  // The reporter, with the service's address as the application's collect URL.
  std::unique_ptr<ReportMgr> StartedReporter(const CollectionService& service) {
    // Set before the reporter exists, so even its first batch goes to this service.
    SetCollectUrl(service.url());
    auto reporter = std::make_unique<ReportMgr>(limits, [] { return kStamp; });
    reporter->Start(config, texts);
    return reporter;
  }
  void SetCollectUrl(const std::string& url) {
    auto context = texts->Get();
    context.collectUrl = url;
    texts->Set(context);
  }
  static void Queue(ReportMgr& reporter, const std::vector<std::string>& labels) {
    for (const auto& label : labels) reporter.Report("80020", label, 0, "");
  }

  kit::TempWorld world;
  ReportLimits limits;
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  std::shared_ptr<ReportContextTexts> texts = std::make_shared<ReportContextTexts>();
};

TEST_F(ReportMgrTest, RecordsQueuedTogetherGoInBatchesOfAtMostTen) {
  struct Case {
    const char* name;
    int records;
    std::vector<std::size_t> batches;
  };
  // For example, twenty-three records must split as 10, 10 and 3, in queue order.
  const Case cases[] = {{"two", 2, {2}}, {"ten", 10, {10}}, {"eleven", 11, {10, 1}}, {"twenty-three", 23, {10, 10, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CollectionService service(world, {Answer(R"({"code":0})")});
    SetCollectUrl(service.url());
    ReportMgr reporter(limits, [] { return kStamp; });
    const auto labels = Numbered("r", 1, c.records);
    Queue(reporter, labels);  // before the worker runs, so they wait together
    reporter.Start(config, texts);
    const auto bodies = service.WaitForBodies(c.batches.size());
    ASSERT_EQ(bodies.size(), c.batches.size());
    std::vector<std::string> posted;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const auto batch = Labels(bodies[i]);
      EXPECT_EQ(batch.size(), c.batches[i]) << "batch " << i;
      posted.insert(posted.end(), batch.begin(), batch.end());
      // Each record keeps its own line feed inside the hand-written array.
      EXPECT_EQ(bodies[i].substr(bodies[i].size() - 3), "}\n]");
    }
    // Across all batches, no record is lost, repeated or reordered.
    EXPECT_EQ(posted, labels);
  }
}

TEST_F(ReportMgrTest, OnlyARefusalOrAFailedTransferPostsTheBatchAgain) {
  struct Case {
    const char* name;
    std::string reply;
    std::size_t posts;
  };
  const Case cases[] = {
      {"accepted", Answer(R"({"code":0})"), 1},
      {"refused", Answer(R"({"code":1})"), 2},
      {"a code that is a text", Answer(R"({"code":"1"})"), 1},
      {"not JSON", Answer("thanks"), 1},
      {"an error status with a page", Answer("<html>oops</html>", 500), 1},
      {"an error status that refuses", Answer(R"({"code":7})", 500), 2},
      {"stalled", kStall, 2},
      {"closed without a reply", kClose, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The third post is the marker batch's whatever happened before it.
    CollectionService service(world, {c.reply, c.reply, Answer(R"({"code":0})")});
    auto reporter = StartedReporter(service);
    Queue(*reporter, {"first", "second"});
    // Waits for the first post, so the marker records go out in a later batch of their own.
    kit::WaitUntil([&] { return service.Bodies().size() >= 1; }, 20s);
    // The worker posts one batch after another: once the marker batch arrives, the first is done.
    Queue(*reporter, {"marker", "marker"});
    std::vector<std::string> bodies;
    kit::WaitUntil(
        [&] {
          bodies = service.Bodies();
          // Checks the last body, since any retries of the first batch come before the marker
          // batch.
          return !bodies.empty() && Labels(bodies.back()).front() == "marker";
        },
        20s);
    ASSERT_FALSE(bodies.empty());
    ASSERT_EQ(Labels(bodies.back()).front(), "marker");
    // The marker batch is last, so the other bodies are the first batch's posts. The cases expect
    // two for a refusal, a stall or a close, and one otherwise, whatever the HTTP status; a code
    // given as text counts as accepted.
    EXPECT_EQ(bodies.size() - 1, c.posts);
    // A retry sends exactly the same body.
    for (std::size_t i = 0; i + 1 < bodies.size(); ++i) EXPECT_EQ(bodies[i], bodies[0]) << "the same body again";
  }
}

TEST_F(ReportMgrTest, ARecordWaitingAloneIsPostedWithoutASecondOne) {
  CollectionService service(world, {Answer(R"({"code":0})")});
  auto reporter = StartedReporter(service);
  // One record only, left to the fixture's 100 ms lone-record wait.
  reporter->Report("80002", "start program", 0, "success");
  const auto bodies = service.WaitForBodies(1);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(Labels(bodies[0]), std::vector<std::string>{"start program"});
}

TEST_F(ReportMgrTest, WhatIsQueuedAtStopIsPostedBeforeStopReturns) {
  struct Case {
    const char* name;
    int records;
    std::vector<std::size_t> batches;
  };
  const Case cases[] = {{"a record waiting alone", 1, {1}}, {"more than a batch", 12, {10, 2}}};
  // A one-hour wait means only Stop can send a lone record before the checks run.
  limits.loneRecordWait = std::chrono::hours(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CollectionService service(world, {Answer(R"({"code":0})")});
    SetCollectUrl(service.url());
    ReportMgr reporter(limits, [] { return kStamp; });
    Queue(reporter, Numbered("r", 1, c.records));
    // Stopped at once, the worker may still be waiting or already posting its first batch.
    reporter.Start(config, texts);
    reporter.Stop();
    // SplitBatches gives the posted labels in order together with each body's size.
    const PostedBatches posted = SplitBatches(service.Bodies(), Labels);
    EXPECT_EQ(posted.items, Numbered("r", 1, c.records));
    EXPECT_EQ(posted.sizes, c.batches);
  }
}

TEST_F(ReportMgrTest, StopCutsOffAPostThatOutlastsTheWindow) {
  struct Case {
    const char* name;
    std::vector<std::string> replies;
    int records;
    std::vector<std::size_t> batches;
  };
  const Case cases[] = {
      {"a silent service", {kStall}, 2, {2}},
      {"a service that takes the first batch, then goes silent", {Answer(R"({"code":0})"), kStall}, 12, {10, 2}},
  };
  limits.loneRecordWait = std::chrono::hours(1);
  limits.post = PostBounds();  // one post alone could outlast the window several times
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CollectionService service(world, c.replies);
    SetCollectUrl(service.url());
    ReportMgr reporter(limits, [] { return kStamp; });
    Queue(reporter, Numbered("r", 1, c.records));
    reporter.Start(config, texts);
    const auto stopped = Clock::now();
    reporter.Stop();
    // Stop must return within stopDrainWindow, with 3 s of slack for a slow machine.
    EXPECT_LT(Clock::now() - stopped, limits.stopDrainWindow + 3s);
    // Each record went once: the acknowledged batch is not posted again, the cut-off one not retried.
    const PostedBatches posted = SplitBatches(service.Bodies(), Labels);
    EXPECT_EQ(posted.items, Numbered("r", 1, c.records));
    EXPECT_EQ(posted.sizes, c.batches);
  }
}

TEST_F(ReportMgrTest, StopCutsOffAPostToATricklingService) {
  TricklingService service;
  limits.post = PostBounds();
  SetCollectUrl(service.url());
  ReportMgr reporter(limits, [] { return kStamp; });
  reporter.Start(config, texts);
  Queue(reporter, {"a", "b"});
  // Waits until the first post has begun, so Stop meets it in the middle of the transfer.
  ASSERT_TRUE(kit::WaitUntil([&] { return service.Posts() == 1; }, 20s));
  const auto stopped = Clock::now();
  reporter.Stop();
  EXPECT_LT(Clock::now() - stopped, limits.stopDrainWindow + 3s);
  // The cut-off post is not tried again.
  EXPECT_EQ(service.Posts(), 1u);
}

TEST_F(ReportMgrTest, TheSynchronousPostsEndAtTheirTotalBoundWhenTheServiceTrickles) {
  TricklingService service;
  // Each synchronous post is held to 1500 ms, so the two together take under 3 s plus slack.
  limits.post.total = 1500ms;
  SetCollectUrl(service.url());
  ReportMgr reporter(limits, [] { return kStamp; });
  reporter.Start(config, texts);
  const auto started = Clock::now();
  EXPECT_TRUE(reporter.ReportSync("80003", "exit", 0, ""));
  EXPECT_TRUE(reporter.ReportSyncEx("82004", "game execution end", 0, "", "https://files.example/log.zip"));
  EXPECT_LT(Clock::now() - started, 2 * limits.post.total + 3s);
  EXPECT_EQ(service.Posts(), 2u);
}

TEST_F(ReportMgrTest, AfterStopTheWorkerPostsNothingButReportSyncStillPosts) {
  CollectionService service(world, {Answer(R"({"code":0})")});
  auto reporter = StartedReporter(service);
  reporter->Stop();
  Queue(*reporter, {"late", "later"});
  reporter->Start(config, texts);  // a stopped reporter stays stopped
  EXPECT_TRUE(reporter->ReportSync("80003", "exit", 0, ""));
  // The worker is joined, so whatever it could post has arrived before ReportSync's post.
  const auto bodies = service.Bodies();
  ASSERT_EQ(bodies.size(), 1u);
  // The records queued after Stop never arrive; only the synchronous exit record does.
  EXPECT_EQ(Labels(bodies[0]), std::vector<std::string>{"exit"});
}

TEST_F(ReportMgrTest, TheCollectUrlIsReadForEachBatch) {
  CollectionService service(world, {Answer(R"({"code":0})")});
  // A different path on the same server, so the request paths show which URL each batch used.
  SetCollectUrl(service.services().url("/before-the-load"));
  ReportMgr reporter(limits, [] { return kStamp; });
  reporter.Start(config, texts);
  Queue(reporter, {"a", "b"});
  service.WaitForBodies(1);
  // As at start-up: the configuration's load sets the address while the worker runs.
  SetCollectUrl(service.url());
  Queue(reporter, {"c", "d"});
  service.WaitForBodies(2);
  const auto requests = service.services().requests();
  // The first batch went to the old path; the second went to /collect after the change.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/before-the-load");
  EXPECT_EQ(requests[1].path, "/collect");
  EXPECT_EQ(Labels(requests[1].body), (std::vector<std::string>{"c", "d"}));
}

TEST_F(ReportMgrTest, TheExitReportArrivesAsOneRecordByteForByte) {
  CollectionService service(world, {Answer(R"({"code":0})")});
  config->gameId = "408";
  config->deviceId = "5f3a9c";
  config->os = "Windows 10_64";
  config->language = "en";
  config->sdkVersion = "1.2.5.1003";
  config->screenResolution = "1920*1080";
  config->gameVersion.Set("1.0.7");
  config->packageId = "com.dravon.game";
  config->opId = "3501";
  config->opGameId = "77";
  config->userId.Set("u123");
  // 10485760 bytes is 10 * 1048576, written as 10.00 in extra_4.
  config->totalBytes = 10485760;
  config->updateSeconds.Set("12");
  auto reporter = StartedReporter(service);
  reporter->ReportSync("80207", "游戏启动失败-展示修复MSVC窗口", 100, "start failed");
  const auto bodies = service.Bodies();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0],
            "[{\"create_time\":\"1700000000\",\"description\":\"\",\"event_id\":\"80207\",\"event_label\":"
            "\"pc_clientreport\",\"extra\":\"plat_408_clientreport\\tpc_clientreport|408|2023-11-14 22:13:20|"
            "1700000000||5f3a9c|||||Windows%2010_64||1.2.5.1003||||1920*1080||||||||10.0.0.5||en||1.0.7|"
            "com.dravon.game|3501|77|||u123|||||||||||||80207|||"
            "\\u6e38\\u620f\\u542f\\u52a8\\u5931\\u8d25-\\u5c55\\u793a\\u4fee\\u590dMSVC\\u7a97\\u53e3|100|"
            "start%20failed|10.00|12||||||||\",\"stack\":\"\",\"tag\":\"NovaKit_ClientReport\"}\n]");
}

TEST_F(ReportMgrTest, ReportSyncExCarriesTheApplicationsVersionAndTheCallersAddress) {
  CollectionService service(world, {Answer(R"({"code":0})")});
  config->sdkVersion = "1.2.5.1003";
  config->updateSeconds.Set("12");
  config->totalBytes = 1048576;
  auto context = texts->Get();
  // The version column takes this text instead of the configuration's sdkVersion.
  context.launcherVersion = "1.2.5 rc";
  texts->Set(context);
  auto reporter = StartedReporter(service);
  reporter->ReportSyncEx("82004", "game execution end", 0, "", "https://files.example/log 1.zip");
  const auto bodies = service.Bodies();
  ASSERT_EQ(bodies.size(), 1u);
  const auto records = ArrayElements(bodies[0]);
  ASSERT_EQ(records.size(), 1u);
  const auto record = ReadClientEventRecord(records[0]);
  EXPECT_EQ(record.columns.at("version"), "1.2.5 rc");
  // For ReportSyncEx, extra_4 holds the caller's address unencoded, space included, in place of
  // the download size. extra_5 to extra_7 stay empty even though updateSeconds is set.
  EXPECT_EQ(record.columns.at("extra_4"), "https://files.example/log 1.zip");
  EXPECT_EQ(record.columns.at("extra_5"), "");
  EXPECT_EQ(record.columns.at("extra_6"), "");
  EXPECT_EQ(record.columns.at("extra_7"), "");
  EXPECT_EQ(record.columns.at("event_id"), "82004");
}

TEST_F(ReportMgrTest, PostJsonReturnsTheTransfersFailureOrTheRepliesIntegerCode) {
  struct Case {
    const char* name;
    std::string reply;
    int result;
  };
  // The result is a transfer failure code if the transfer failed, otherwise the reply's integer
  // code, otherwise 0. So a text code, a non-JSON reply and a 500 page all give 0.
  const Case cases[] = {
      {"accepted", Answer(R"({"code":0})"), 0},
      {"refused", Answer(R"({"code":1})"), 1},
      {"a code that is a text", Answer(R"({"code":"1"})"), 0},
      {"not JSON", Answer("thanks"), 0},
      {"an error status with a page", Answer("<html>oops</html>", 500), 0},
      {"stalled past the bound", kStall, kHttpTimedOut},
      {"closed without a reply", kClose, kHttpOtherFailure},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CollectionService service(world, {c.reply});
    std::string reply;
    EXPECT_EQ(ReportMgr::PostJson(service.url(), "[]", 1, reply, limits.post), c.result);
    // Every case here, refusals and failures included, makes exactly one post.
    EXPECT_EQ(service.Bodies().size(), 1u);
  }
  CollectionService stopped(world, {Answer(R"({"code":0})")});
  const std::string url = stopped.url();
  // The service is stopped after its URL is taken, so the connection is refused and the connect
  // failure comes back.
  stopped.services().Stop();
  std::string reply;
  EXPECT_EQ(ReportMgr::PostJson(url, "[]", 1, reply, limits.post), kHttpConnectFailed);
}

TEST_F(ReportMgrTest, PostFormSaysTrueWhenTheUploadFailed) {
  struct Case {
    const char* name;
    std::vector<std::string> replies;
    bool failed;
    std::size_t posts;
  };
  // Per the cases, a refusal is not posted again, but a failed transfer or a non-JSON reply is; no
  // case posts more than twice.
  const Case cases[] = {
      {"accepted", {Answer(R"({"code":0})")}, false, 1},
      {"refused", {Answer(R"({"code":3})")}, true, 1},
      {"not JSON is tried again and counts as delivered", {Answer("ok")}, false, 2},
      {"a failed transfer is tried again", {kClose, Answer(R"({"code":0})")}, false, 2},
      {"every transfer failed", {kClose}, true, 2},
  };
  // A real file in the temporary world, sent as the form's file part.
  const std::string logFile = world.WriteFile("log/main.txt", "line one\nline two\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CollectionService service(world, c.replies);
    ReportMgr reporter(limits, [] { return kStamp; });
    std::string reply;
    EXPECT_EQ(reporter.PostForm(service.url(), {{"game_id", "408"}}, {{"file", logFile}}, 2, reply), c.failed);
    const auto requests = service.services().requests();
    ASSERT_EQ(requests.size(), c.posts);
    // The upload must be a multipart form; only the header's prefix is checked, so the boundary is
    // left free.
    EXPECT_EQ(requests[0].header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
  }
}

TEST_F(ReportMgrTest, DestroyingTheReporterJoinsAWorkerInTheMiddleOfAPost) {
  CollectionService service(world, {kStall});
  {
    auto reporter = StartedReporter(service);
    Queue(*reporter, {"a", "b"});
    // Waits until the post has reached the stalled service before the reporter is destroyed at the
    // closing brace.
    service.WaitForBodies(1);
  }
  // Stopped while its post was under way, the worker ended without posting again.
  EXPECT_EQ(service.Bodies().size(), 1u);
}

}  // namespace
}  // namespace GAMELAUNCHER
