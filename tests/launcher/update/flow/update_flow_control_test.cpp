// Runs that are stopped, paused, cut or answered late, and the rules that span several runs.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "flow/flow_world.h"
#include "kit/wait.h"
#include "update/flow/incre_upgrade_handler.h"
#include "update/progress/progress_stop.h"

namespace flow_test {
namespace {

using namespace std::chrono_literals;
using GAMELAUNCHER::IncreUpgradeHandler;
using Strings = std::vector<std::string>;

// Far longer than any deadline below: a wait that ends within a deadline was ended by the run.
constexpr int kLongMs = 120000;

// Checks that the wanted statuses occur in this order, with any others allowed between them. Each
// search starts just after the previous match. For example, statuses {1,4,2,0} hold {4,0}: 4 is
// found at index 1, the search resumes at index 2, and 0 is found at index 3. They do not hold
// {0,4}, because no 4 follows the 0. An empty inOrder always holds.
bool Contains(const std::vector<uint16_t>& statuses, const std::vector<uint16_t>& inOrder) {
  auto at = statuses.begin();
  for (uint16_t wanted : inOrder) {
    at = std::find(at, statuses.end(), wanted);
    if (at == statuses.end()) return false;
    // Moving past the match keeps one status from counting for two wanted values, so {4,4} needs
    // two 4s.
    ++at;
  }
  return true;
}

// A route entry with one reply, "stall": the request is held and never answered. Placed in
// routesBefore, it wins over the regular route for the same method and path.
Json StallingRoute(const std::string& method, const std::string& path) {
  return {{"method", method}, {"path", path}, {"replies", {{{"action", "stall"}}}}};
}

// The GET stalls, and the stall timeout is kLongMs, so within the 20 s waits only Stop can end the
// download.
TEST(UpdateFlowControlTest, StopDuringADownloadEndsTheRunWith101AndCostsNoRound) {
  FlowWorld w;
  w.limits.download.stall_timeout_ms = kLongMs;
  w.fileReplies = Json::array({{{"action", "stall"}}});
  w.WriteScript();
  std::shared_ptr<IncreUpgradeHandler> handler = w.StartRun();
  // Waiting for the first package GET makes Stop land during the download rather than before it
  // starts.
  ASSERT_TRUE(kit::WaitUntil([&] { return !w.PackageGets().empty(); }, 20s));
  handler->Stop();
  ASSERT_TRUE(w.WaitForResult(20s)) << "the download ended at Stop";
  handler.reset();
  EXPECT_EQ(w.Results(), std::vector<int>{101});
  EXPECT_TRUE(ProgressStopOf(w.config)->isSetted());
  EXPECT_TRUE(Contains(w.Statuses(), {4, 0})) << "Stop sends status 0";
  EXPECT_EQ(ListGame(w.InstallDir()), GameV3());
  EXPECT_EQ(w.Events(), (Strings{"80011|start download all game package|0||5",
                                 "80012|download all game package|104|download failed|5"}));
  // The failure count survives across runs: FullPackageFailsThreeTimesWithNewRunsThenForGood shows
  // 106, 106, 106 and then 104. Three more calls all giving 106 means the stopped run left the
  // count at zero. Had it counted once, the third call here would already give 104.
  EXPECT_EQ(w.failures.AddAndChooseResult(), 106) << "the stopped run was not counted as a failed round";
  EXPECT_EQ(w.failures.AddAndChooseResult(), 106);
  EXPECT_EQ(w.failures.AddAndChooseResult(), 106);
}

TEST(UpdateFlowControlTest, StopEndsAPackageSizeRequestThatNeverAnswers) {
  FlowWorld w;
  // With the size-request timeout at kLongMs, the stalled HEAD can only end through Stop within
  // the 20 s wait.
  w.limits.sizeRequest.timeoutMs = kLongMs;
  w.routesBefore.push_back(StallingRoute("HEAD", "/pkg/full5.zip"));
  w.WriteScript();
  std::shared_ptr<IncreUpgradeHandler> handler = w.StartRun();
  // Stop is sent only once the HEAD has reached the services, so the run is known to be inside the
  // size request.
  ASSERT_TRUE(kit::WaitUntil([&] { return !w.Requests("HEAD", "/pkg/full5.zip").empty(); }, 20s));
  handler->Stop();
  ASSERT_TRUE(w.WaitForResult(20s)) << "the size request ended at Stop";
  handler.reset();
  EXPECT_EQ(w.Results(), std::vector<int>{101});
  EXPECT_EQ(w.PackageGets(), Strings{}) << "nothing is downloaded once stopped";
}

TEST(UpdateFlowControlTest, PackageSizeRequestThatNeverAnswersIsBoundedAndTheDownloadGoesOn) {
  FlowWorld w;
  // At 500 ms, the stalled size request gives up long before the 20 s deadline of the Run below.
  w.limits.sizeRequest.timeoutMs = 500;
  // The run's own size request stalls; the downloader's finds the file.
  w.routesBefore.push_back({{"method", "HEAD"},
                            {"prefix", "/pkg/"},
                            {"files", w.world.Path("services/pkg")},
                            {"replies", Json::array({{{"action", "stall"}}, Json::object()})}});
  // Result 0 with ver_code 5 shows that a size request that hits its timeout does not end the run.
  EXPECT_EQ(w.Run(20s), 0);
  EXPECT_EQ(ListGame(w.InstallDir()), GameV5());
  EXPECT_EQ(w.VerIni("ver_code"), "5");
}

TEST(UpdateFlowControlTest, ConnectionCutMidPackageIsFetchedAgainWithinTheAttempt) {
  FlowWorld w;
  // The first GET is cut after 100 bytes and the second is served whole. Two GETs and no warning
  // show the refetch happens inside the same attempt, with no failure reported.
  w.fileReplies = Json::array({{{"cutAfterBytes", 100}}, Json::object()});
  EXPECT_EQ(w.Run(), 0);
  EXPECT_EQ(ListGame(w.InstallDir()), GameV5());
  EXPECT_EQ(w.PackageGets(), (Strings{"full5.zip", "full5.zip"}));
  EXPECT_EQ(w.Warnings(), Strings{});
}

// Bytes that do not compress, so the package is as large as its content.
std::string Noise(std::size_t size) {
  // Xorshift steps (13, 17, 5) from a fixed nonzero seed, so every call yields the same bytes.
  // Each byte takes the low 8 bits of the state.
  std::string bytes(size, '\0');
  uint32_t state = 2463534242u;
  for (char& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<char>(state);
  }
  return bytes;
}

TEST(UpdateFlowControlTest, DownloadCutForGoodResumesInTheNextRunFromWhatItHas) {
  FlowWorld w;
  // Larger than one slice of the downloader, so the first part is kept whole.
  Files big = GameV5();
  // 16u << 20 is 16 MiB of noise. Since AddPackage stores files as they are, the package is larger
  // than 16 MiB.
  big["data/big.bin"] = Noise(16u << 20);
  const Package& package = w.AddPackage("big5.zip", big);
  w.AnswerData("3", w.Data("5", "big5.zip"));
  w.fileReplies = Json::array({Json::object(), {{"cutAfterBytes", 4096}}});
  EXPECT_EQ(w.Run(), 106) << "every later request is cut";
  // Kept so the check below can prove the second run made exactly one more GET.
  const std::size_t firstRunGets = w.PackageGets().size();

  w.fileReplies = Json::array({Json::object()});
  EXPECT_EQ(w.Run(), 0);
  EXPECT_EQ(ListGame(w.InstallDir()), big);
  const auto gets = w.Requests("GET", "/pkg/big5.zip");
  ASSERT_EQ(gets.size(), firstRunGets + 1) << "one request in the second run";
  // The resumed request asks from byte 10485760 through size - 1, because HTTP byte ranges include
  // their last byte. The first run's kept bytes are therefore not fetched again.
  EXPECT_EQ(gets.back().header("Range"), "bytes=10485760-" + std::to_string(package.bytes.size() - 1))
      << "only what the first run did not complete";
}

TEST(UpdateFlowControlTest, DigestMismatchThenAGoodRetry) {
  FlowWorld w;
  // The entry is built here, before Serve swaps the bytes below, so it still describes the good
  // inc4.zip.
  w.AnswerData("3", [&] {
    Json data = w.Data("5");
    data["increment_files"] = Json::array({w.Entry("increment", "inc4.zip", "4")});
    return data;
  }());
  const std::string good = w.Served("inc4.zip").bytes;
  // Serving inc5.zip's bytes under the name inc4.zip makes the first download fail its digest
  // check.
  w.Serve("inc4.zip", w.Served("inc5.zip").bytes);
  // The service mends its file once the first attempt has been found wrong.
  w.onWarning = [&](const GAMELAUNCHER::MonitorWarnInfo& warning) {
    // The handler runs on the raising thread before the warning is recorded, so the good bytes are
    // already in place when the retry GET arrives.
    if (warning.code == "104003") w.Serve("inc4.zip", good);
  };
  EXPECT_EQ(w.Run(), 0);
  EXPECT_EQ(w.Warnings(), Strings{"104003:29"});
  EXPECT_TRUE(Contains(w.Statuses(), {4, 8, 6, 9})) << "hash failure, download failure, then the install";
  EXPECT_EQ(w.PackageGets(), (Strings{"inc4.zip", "inc4.zip"}));
  // Only the increment to 4 is listed, so the run stops at 4 even though the reply's version is 5.
  EXPECT_EQ(w.VerIni("ver_code"), "4");
  EXPECT_EQ(w.Events(), (Strings{"80011|start download increment game data|0||4",
                                 "80012|download increment game data|0|download success|4",
                                 "80013|start unzip game increment package|0||4",
                                 "80014|unzip game increment package|0|uzip success|4"}))
      << "one start and one success for the increment";
}

TEST(UpdateFlowControlTest, FullPackageFailsThreeTimesWithNewRunsThenForGood) {
  FlowWorld w;
  Json data = w.Data("5", "full5.zip");
  // Replacing the full package's url sends every attempt to a file the services do not hold.
  data["url"] = w.Url("missing.zip");
  w.AnswerData("3", data);
  std::vector<int> results;
  // All four runs share one FlowWorld and so one failures object. That shared count is what turns
  // the fourth result into 104.
  for (int run = 0; run < 4; ++run) results.push_back(w.Run());
  EXPECT_EQ(results, (std::vector<int>{106, 106, 106, 104}));
}

TEST(UpdateFlowControlTest, StopDownloadEndsOnlyTheDownloadAndTheNextAttemptFollows) {
  FlowWorld w;
  w.limits.download.stall_timeout_ms = kLongMs;
  w.AnswerData("3", [&] {
    Json data = w.Data("5");
    data["increment_files"] = Json::array({w.Entry("increment", "inc4.zip", "4")});
    return data;
  }());
  // The first GET stalls, and the second reply serves the file, so the attempt after StopDownload
  // can succeed.
  w.fileReplies = Json::array({{{"action", "stall"}}, Json::object()});
  w.WriteScript();
  std::shared_ptr<IncreUpgradeHandler> handler = w.StartRun();
  ASSERT_TRUE(kit::WaitUntil([&] { return !w.PackageGets().empty(); }, 20s));
  // StopDownload ends only the stalled download. The run goes on to a new attempt, which ends with
  // result 0 and ver_code 4.
  handler->StopDownload();
  ASSERT_TRUE(w.WaitForResult(20s));
  handler.reset();
  EXPECT_EQ(w.Results(), std::vector<int>{0});
  EXPECT_EQ(w.Warnings(), Strings{"104002:12"}) << "the stopped attempt ended as cancelled";
  EXPECT_EQ(w.VerIni("ver_code"), "4");
}

TEST(UpdateFlowControlTest, PauseHoldsTheRunAfterItsDownloadUntilResume) {
  FlowWorld w;
  // A 300 ms delay keeps the download in progress long enough for Pause to arrive during it.
  w.fileReplies = Json::array({{{"delayMs", 300}}});
  w.WriteScript();
  std::shared_ptr<IncreUpgradeHandler> handler = w.StartRun();
  ASSERT_TRUE(kit::WaitUntil([&] { return !w.PackageGets().empty(); }, 20s));
  handler->Pause();
  ASSERT_TRUE(kit::WaitForFile(w.DownloadDir() + "game_all_package_5", 20s)) << "the download itself ends";
  // No result within 500 ms, while ver_code is still 3, shows the run is held before installing.
  EXPECT_FALSE(w.WaitForResult(500ms)) << "but the run waits";
  EXPECT_EQ(w.VerIni("ver_code"), "3");
  handler->Resume();
  ASSERT_TRUE(w.WaitForResult(20s));
  handler.reset();
  EXPECT_EQ(w.Results(), std::vector<int>{0});
  EXPECT_TRUE(Contains(w.Statuses(), {4, 5, 4, 9}));
}

// onResult runs on the run's worker. Dropping the handler there can release the last reference
// from inside the handler's own callback. The test requires that the run still reports its result.
TEST(UpdateFlowControlTest, ResultCallbackMayDropTheLastReferenceToTheHandler) {
  FlowWorld w;
  w.config->verCode = 5;  // a quick run: up to date
  w.WriteScript();
  std::mutex mutex;
  std::condition_variable held;
  std::shared_ptr<IncreUpgradeHandler> handler;
  bool dropped = false;
  w.onResult = [&](int) {
    std::unique_lock<std::mutex> lock(mutex);
    // StartRun may call back before the test has stored the handler. Without this wait, the
    // callback could reset an empty pointer, and the case would go untested.
    held.wait(lock, [&] { return handler != nullptr; });
    handler.reset();  // as the core does when it starts a new run for 106
    dropped = true;
  };
  std::shared_ptr<IncreUpgradeHandler> started = w.StartRun();
  {
    std::lock_guard<std::mutex> lock(mutex);
    // After the move, started is empty, so the callback's reset releases the test's only
    // reference.
    handler = std::move(started);
  }
  held.notify_all();
  ASSERT_TRUE(w.WaitForResult(20s));
  // dropped is read under the same mutex the callback wrote it under.
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_TRUE(dropped);
  // 103, as in UpToDateWithTheVersionAsText, because verCode 5 matches the offered version.
  EXPECT_EQ(w.Results(), std::vector<int>{103});
}

}  // namespace
}  // namespace flow_test
