/*
 * Runs UpgradeHandler::StartPatch end to end against a local services process that serves files
 * under /pkg/ and collects reporter events at /collect. PatchBench builds one installation: the
 * installer's run record, the services, a GameConfig and a started ReportMgr. Each test starts a
 * patch and waits on its shared future through Finish. It then compares the result and status
 * callbacks, the posted events, the installer runs and the p_u.ini record. Cases cover pins, local
 * file names, TLS peer checks, a long install, and Stop during an install.
 */
#include "update/patch/upgrade_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kit/placed_program.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "kit/test_certificate.h"
#include "kit/wait.h"
#include "patch/pinned_installer.h"
#include "support/net/http_tls_settings.h"
#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"
#include "update/patch/patch_source.h"
#include "update/patch/runtime_install_record.h"

namespace GAMELAUNCHER {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Upper bound for one patch run; past it, Finish records a failure and returns LR_PENDING instead
// of blocking the suite.
constexpr auto kRunDeadline = 60s;

// "id" or "id extra_3" of each client event the reporter posted, in order.
std::vector<std::string> PostedEvents(const kit::ServicesProcess& services) {
  // Each /collect body is a JSON array of records. The part of "extra" after the first tab is
  // split on '|', and text after the last '|' is dropped. Without a tab, find gives npos and npos
  // + 1 wraps to 0, so the whole line is split.
  std::vector<std::string> events;
  for (const auto& request : services.requests()) {
    if (request.path != "/collect") continue;
    for (const auto& record : nlohmann::json::parse(request.body)) {
      const std::string id = record.at("event_id");
      const std::string line = record.at("extra");
      std::vector<std::string> columns;
      std::size_t begin = line.find('\t') + 1;
      for (std::size_t bar; (bar = line.find('|', begin)) != std::string::npos; begin = bar + 1) {
        columns.push_back(line.substr(begin, bar - begin));
      }
      // The columns run event_id, loading_step, is_key_loading_step, extra_1, extra_2, extra_3.
      const auto at = std::find(columns.begin(), columns.end(), id);
      // extra_3 sits five columns after the event id, e.g.
      // "80012|a|b|c|d|download%20patch%20update%20success|" gives "80012 download patch update
      // success". An id not found, or too few columns, yields "?" so the comparison fails visibly.
      const std::string text = at + 5 < columns.end() ? UrlDecode(*(at + 5)) : "?";
      // An empty extra_3 leaves just the id, as in "80011".
      events.push_back(text.empty() ? id : id + " " + text);
    }
  }
  return events;
}

const std::vector<std::string> kInstalledEvents = {
    "80011",
    "80012 download patch update success",
    "80013",
    // The stand-in installer is a program, not a zip archive: the unzip fails and the install goes on.
    "80014 unzip patch update failed",
    "80205 start delet patch temporary files success",
    "80206 end delet patch temporary files success",
    "80014 unzip patch update success",
};
// After a failed download the run posts nothing past 80012.
const std::vector<std::string> kDownloadFailedEvents = {"80011", "80012 download patch update failed"};

// One launcher installation with a services stand-in that serves the folder "served" under /pkg/
// and takes client events at /collect, and a reporter posting there.
class PatchBench {
 public:
  // With a certificate the services are started with it, which the HTTPS test relies on; without
  // one the URLs are plain http, so only a pin makes them trusted.
  explicit PatchBench(const kit::TestCertificate* certificate = nullptr) {
    // Set before anything starts, so each installer run appends to the record that Runs reads
    // back.
    world.SetEnv("DV_PATCH_INSTALLER_RECORD", record);
    fs::create_directories(served);
    // The /collect route answers every post with code 0; the /pkg/ prefix serves the files of the
    // served folder.
    const std::string script = nlohmann::json{
        {"routes",
         {{{"method", "POST"}, {"path", "/collect"}, {"replies", {{{"body", "{\"code\":0}"}}}}},
          {{"prefix", "/pkg/"},
           {"files", served}}}}}.dump();
    if (certificate) {
      services.emplace(world.root(), script, *certificate);
    } else {
      services.emplace(world.root(), script);
    }
    // The game folder is only named, not created. The handler's temporary folder appears as
    // work/_0 beside it, as the run checks show.
    config->gameFolder.Set(Work("game/"));
    texts->Set({"device", "", "408", "3501", services->url("/collect"), "1.2.5.1003"});
    limits.loneRecordWait = 50ms;
    reporter.emplace(limits);
    // The reporter runs before any handler is built, since each handler is given *reporter.
    reporter->Start(config, texts);
  }

  // The stand-in installer served as name; its pin.
  std::string Serve(const std::string& name) { return PlacePinnedInstaller(served + "/" + name); }
  std::string Url(const std::string& name, const std::string& fragment = "") const {
    // e.g. Url("a.exe", "sha256=ab") gives the /pkg/a.exe URL followed by "#sha256=ab"; an empty
    // fragment adds no '#'.
    return services->url("/pkg/" + name) + (fragment.empty() ? "" : "#" + fragment);
  }

  // The patch URL goes in through config->patchUpdate. Only the result and status callbacks are
  // recorded; they go through Note under the mutex because they may be called off the test thread.
  std::shared_future<LauncherResult> Start(UpgradeHandler& handler, const std::string& patchUrl) {
    config->patchUpdate = patchUrl;
    return handler.StartPatch(
        config, [this](int result) { Note(results, result); }, [](int, int64_t, int64_t) {}, [](int64_t) {},
        [this](uint16_t status) { Note(statuses, static_cast<int>(status)); }, [](const std::wstring&) {});
  }
  std::vector<std::string> Events() {
    // The reporter is stopped before the requests are read, so posting has ended when they are
    // listed; call this once per bench.
    reporter->Stop();
    return PostedEvents(*services);
  }
  std::vector<kit::PatchInstallerRun> Runs() const { return kit::PatchInstallerRuns(record); }
  // A path under the work folder (world.Path would make the folders above it).
  std::string Work(const std::string& relative) const { return world.root() + "/work/" + relative; }
  std::vector<int> Statuses() const {
    std::lock_guard<std::mutex> lock(mutex);
    return statuses;
  }
  std::vector<int> Results() const {
    std::lock_guard<std::mutex> lock(mutex);
    return results;
  }
  bool RecordedInstalled() const { return IsRuntimeRecordedInstalled(Utf8ToWide(Work("game/"))); }

  kit::TempWorld world;
  const std::string served = world.Path("served");
  const std::string record = world.Path("installer_runs.jsonl");
  std::optional<kit::ServicesProcess> services;
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  std::shared_ptr<ReportContextTexts> texts = std::make_shared<ReportContextTexts>();
  ReportLimits limits;
  std::optional<ReportMgr> reporter;

 private:
  void Note(std::vector<int>& list, int value) {
    std::lock_guard<std::mutex> lock(mutex);
    list.push_back(value);
  }

  // Guards both lists; mutable so the const getters can lock it.
  mutable std::mutex mutex;
  std::vector<int> statuses;
  std::vector<int> results;
};

LauncherResult Finish(const std::shared_future<LauncherResult>& result) {
  if (result.wait_for(kRunDeadline) != std::future_status::ready) {
    ADD_FAILURE() << "the patch run did not end";
    return LR_PENDING;
  }
  return result.get();
}

TEST(UpgradeHandlerTest, InstallerRunsOnlyWhenItsFileCanBeTrusted) {
  enum class Pin { kNone, kMatching, kWrong };
  struct Case {
    const char* name;
    std::string served;  // the file name in the served folder
    std::string path;    // the URL's name
    Pin pin;
    LauncherResult result;
    std::string ranAs;  // the local name of the installer that ran; "" none ran
    std::vector<int> statuses;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"matching pin",
       "vc_redist.x64.exe",
       "vc_redist.x64.exe",
       Pin::kMatching,
       LR_SUCCESS,
       "vc_redist.x64.exe",
       {1, 3, 4, 9, 10},
       kInstalledEvents},
      {"wrong pin",
       "vc_redist.x64.exe",
       "vc_redist.x64.exe",
       Pin::kWrong,
       LR_DOWNLOAD_FAILED,
       "",
       {1, 3, 4, 8},
       kDownloadFailedEvents},
      {"no pin over http",
       "vc_redist.x64.exe",
       "vc_redist.x64.exe",
       Pin::kNone,
       LR_DOWNLOAD_FAILED,
       "",
       {1, 3, 4},
       kDownloadFailedEvents},
      {"file missing",
       "other.exe",
       "vc_redist.x64.exe",
       Pin::kMatching,
       LR_DOWNLOAD_FAILED,
       "",
       {1, 3, 4},
       kDownloadFailedEvents},
      {"name climbing out with backslashes",
       "..\\..\\evil.exe",
       "..%5C..%5Cevil.exe",
       Pin::kMatching,
       LR_SUCCESS,
       kDefaultPatchFileName,
       {1, 3, 4, 9, 10},
       kInstalledEvents},
      {"name with a blank",
       "vc redist.exe",
       "vc%20redist.exe",
       Pin::kMatching,
       LR_SUCCESS,
       "vc_20redist.exe",
       {1, 3, 4, 9, 10},
       kInstalledEvents},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PatchBench bench;
    const std::string digest = bench.Serve(c.served);
    // A wrong pin is a well-formed digest of other bytes, so it is accepted as a pin but cannot
    // match the served file.
    const std::string fragment = c.pin == Pin::kNone       ? ""
                                 : c.pin == Pin::kMatching ? "sha256=" + digest
                                                           : "sha256=" + Sha256Hex("another file");
    {
      // The handler lives in its own block so it is destroyed before the checks, after its run has
      // ended.
      UpgradeHandler handler(*bench.reporter);
      EXPECT_EQ(Finish(bench.Start(handler, bench.Url(c.path, fragment))), c.result);
    }
    // The result callback fires exactly once, with the same value as the future.
    EXPECT_EQ(bench.Results(), std::vector<int>{c.result});
    // A wrong pin adds status 8 after the download, while no pin or a missing file stops at 4; a
    // successful install adds 9 and 10.
    EXPECT_EQ(bench.Statuses(), c.statuses);
    EXPECT_EQ(bench.Events(), c.events);
    // The install mark is written only when the run succeeds.
    EXPECT_EQ(bench.RecordedInstalled(), c.result == LR_SUCCESS);
    const auto runs = bench.Runs();
    if (c.ranAs.empty()) {
      EXPECT_TRUE(runs.empty());
    } else {
      ASSERT_EQ(runs.size(), 1u);
      // The installer runs from work/_0 under its sanitized name: backslashes give
      // kDefaultPatchFileName, and %20 stays undecoded so the % becomes an underscore.
      EXPECT_EQ(runs[0].program, bench.Work("_0/" + c.ranAs));
      EXPECT_EQ(runs[0].exitCode, 0);
      EXPECT_FALSE(fs::exists(bench.Work("_0"))) << "the temporary folder is deleted after the install";
    }
    // Neither the world root nor the work folder gains a file from a name that tries to climb out.
    EXPECT_FALSE(fs::exists(bench.world.root() + "/evil.exe"));
    EXPECT_FALSE(fs::exists(bench.Work("evil.exe")));
    if (c.pin == Pin::kNone) {
      // An unpinned http URL is refused before download: no request path starts with /pkg/.
      for (const auto& request : bench.services->requests()) EXPECT_NE(request.path.rfind("/pkg/", 0), 0u);
    }
  }
}

TEST(UpgradeHandlerTest, HttpsWithoutPinNeedsAVerifiedPeer) {
  struct Case {
    const char* name;
    bool trustAuthority;
    LauncherResult result;
  };
  const Case cases[] = {
      {"authority trusted", true, LR_SUCCESS},
      {"authority unknown", false, LR_DOWNLOAD_FAILED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TestCertificateAuthority authority;
    kit::TestCertificate certificate(authority);
    PatchBench bench(&certificate);
    bench.Serve("vc_redist.x64.exe");
    // SetHttpCaBundle is process-wide, so it is cleared again at the end of each row to keep later
    // tests on the default trust.
    if (c.trustAuthority) SetHttpCaBundle(Utf8ToWide(bench.world.WriteFile("ca.pem", authority.pem())));
    {
      UpgradeHandler handler(*bench.reporter);
      EXPECT_EQ(Finish(bench.Start(handler, bench.Url("vc_redist.x64.exe"))), c.result);
    }
    SetHttpCaBundle(L"");
    // Without a trusted authority the peer check fails, so nothing is downloaded or run and no
    // mark is written.
    EXPECT_EQ(bench.Runs().size(), c.result == LR_SUCCESS ? 1u : 0u);
    EXPECT_EQ(bench.RecordedInstalled(), c.result == LR_SUCCESS);
  }
}

// The installer may take as long as the player needs: the run waits for its end, however late,
// and then counts the install.
TEST(UpgradeHandlerTest, InstallerIsWaitedForUntilItEnds) {
  PatchBench bench;
  const std::string release = bench.world.Path("release");
  // The installer program keeps running for up to 600000 ms unless the release file appears, which
  // the test writes to let it end.
  bench.world.SetEnv("DV_PATCH_INSTALLER_RUN_MS", "600000");
  bench.world.SetEnv("DV_PATCH_INSTALLER_UNTIL", release);
  const std::string digest = bench.Serve("vc_redist.x64.exe");
  {
    UpgradeHandler handler(*bench.reporter);
    const auto result = bench.Start(handler, bench.Url("vc_redist.x64.exe", "sha256=" + digest));
    // A run record appears once the installer has started, before it exits.
    ASSERT_TRUE(kit::WaitUntil([&] { return !bench.Runs().empty(); }, kRunDeadline));
    // The run is still pending while the installer works, showing no timeout cuts it short.
    EXPECT_NE(result.wait_for(0s), std::future_status::ready) << "the installer still runs";
    bench.world.WriteFile("release", "");
    EXPECT_EQ(Finish(result), LR_SUCCESS);
  }
  const auto runs = bench.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].exitCode, 0);
  EXPECT_EQ(bench.Results(), std::vector<int>{LR_SUCCESS});
  EXPECT_TRUE(bench.RecordedInstalled());
  EXPECT_FALSE(fs::exists(bench.Work("_0")));
  EXPECT_EQ(bench.Events(), kInstalledEvents);
}

// Stop comes from the UI thread: it must not wait for the installer, and the run ends at once.
TEST(UpgradeHandlerTest, StopWhileTheInstallerRunsEndsTheRun) {
  PatchBench bench;
  const std::string release = bench.world.Path("release");
  bench.world.SetEnv("DV_PATCH_INSTALLER_RUN_MS", "600000");
  bench.world.SetEnv("DV_PATCH_INSTALLER_UNTIL", release);
  const std::string digest = bench.Serve("vc_redist.x64.exe");
  {
    UpgradeHandler handler(*bench.reporter);
    const auto result = bench.Start(handler, bench.Url("vc_redist.x64.exe", "sha256=" + digest));
    ASSERT_TRUE(kit::WaitUntil([&] { return !bench.Runs().empty(); }, kRunDeadline));
    // Stop is called from another thread and must come back within 10 s while the installer still
    // runs.
    auto stopped = std::async(std::launch::async, [&handler] { handler.Stop(); });
    EXPECT_EQ(stopped.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(Finish(result), LR_STOPPED);
    // An empty exitCode means the installer had not exited when the run ended as LR_STOPPED.
    EXPECT_FALSE(bench.Runs()[0].exitCode) << "the installer is left running";
    // Writing the release file lets the left-over installer exit before the bench is torn down.
    bench.world.WriteFile("release", "");
  }
  EXPECT_EQ(bench.Results(), std::vector<int>{LR_STOPPED});
  EXPECT_FALSE(bench.RecordedInstalled());
  // Waits until the installer's exit is recorded, so it does not outlive the temporary world.
  EXPECT_TRUE(kit::WaitUntil([&] { return bench.Runs()[0].exitCode.has_value(); }));
}

}  // namespace
}  // namespace GAMELAUNCHER
