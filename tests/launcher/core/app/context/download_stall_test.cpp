// Message 514 against a real update run whose package download stalls at a real services process:
// the download under way ends and the run goes on with its next attempt, long before the stall
// limit would have ended it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "context/context_world.h"
#include "core/app/context/channel_messages.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;

// Counts the GET requests for the increment package in the services process's log. Each download
// attempt adds one, so the count tells how many attempts have begun.
std::size_t PackageGets(const kit::ServicesProcess& services) {
  std::size_t gets = 0;
  for (const kit::ServicesRequest& request : services.requests()) {
    if (request.method == "GET" && request.path == "/pkg/inc4.zip") ++gets;
  }
  return gets;
}

TEST(DownloadStallTest, StallMessageEndsOnlyTheDownloadUnderWay) {
  ContextWorld place;
  place.world.WriteFile("services/pkg/inc4.zip", "increment bytes");
  // Version code 3 here matches the interior_version=3 query of the update route below, so the
  // update check gets the reply that offers version 4.
  place.world.WriteFile("inst/app/game/ver.ini", "[General]\nversion=1.0.3\nver_code=3\n");
  const Json increment{{"increment_url", place.services->url("/pkg/inc4.zip")},
                       {"increment_md5", "0123456789abcdef0123456789abcdef"},
                       {"increment_version", "4"}};
  // The reply offers a single increment, whose URL points at the package route served by the same
  // services process.
  const Json reply{{"code", 0},
                   {"message", "ok"},
                   {"data",
                    {{"game_id", "408"},
                     {"op_id", "3501"},
                     {"external_version", "1.0.4"},
                     {"interior_version", "4"},
                     {"increment_files", Json::array({increment})}}}};
  const Json stall{{"action", "stall"}};
  // Update queries get the reply, report posts get an ok body, and package HEAD requests are
  // served from the files folder. The first two package GETs each get a stall reply, so both the
  // attempt under way and the next one hang.
  place.services->SetScript(
      Json{{"routes",
            {{{"method", "GET"},
              {"path", "/client/update"},
              {"query", {{"interior_version", "3"}}},
              {"replies", {{{"body", reply.dump()}}}}},
             {{"method", "POST"}, {"path", "/collect"}, {"replies", {{{"body", R"({"code":0})"}}}}},
             {{"method", "GET"},
              {"prefix", "/pkg/"},
              {"files", place.world.Path("services/pkg")},
              {"replies", {stall, stall}}},
             {{"method", "HEAD"}, {"prefix", "/pkg/"}, {"files", place.world.Path("services/pkg")}}}}}
          .dump());

  auto config = std::make_shared<GameConfig>();
  config->gameId = "408";
  config->opId = "3501";
  config->gameFolder.Set(place.exeDir + "game/");
  config->verCode = 3;
  config->gameVersion.Set("1.0.3");
  config->updateQueryUrl = place.services->url("/client/update");
  UpdateFlowPlaces places;
  places.workDir = Utf8ToWide(place.exeDir);
  places.reports = &place.reports;
  places.warn = [](const MonitorWarnInfo&) {};
  UpdateFlowLimits limits;
  limits.retryPause = 10ms;
  limits.download.stall_timeout_ms = 120000;  // far beyond every deadline below
  auto handler = std::make_shared<IncreUpgradeHandler>(places, limits);
  std::atomic<int> result{-1};
  // The result callback stores the run's final value, and -1 means none yet. The progress, speed,
  // status and text callbacks are ignored.
  handler->Start(
      config, [&](int value) { result = value; }, [](int, int64_t, int64_t) {}, [](int64_t) {}, [](uint16_t) {},
      [](const std::wstring&) {});

  // The handler is set on the context only after its run has started, so the stall message finds a
  // download that is already running.
  ChannelContext context(place.host, place.Parts());
  context.SetUpgradeHandler(handler);
  // Waiting for the first package GET makes sure a download is under way before the message is
  // delivered.
  ASSERT_TRUE(kit::WaitUntil([&] { return PackageGets(*place.services) == 1; }, 20s));

  Deliver(context.notifyWnd(), kDownloadStallMessage);

  // A second GET within 20 s, far inside the 120 s stall limit, can only come from the message
  // ending the first attempt.
  EXPECT_TRUE(kit::WaitUntil([&] { return PackageGets(*place.services) == 2; }, 20s))
      << "the stalled download ended and the next attempt began";
  EXPECT_EQ(result, -1) << "the run itself goes on";
  EXPECT_EQ(context.upgradeHandler(), handler) << "the handler is kept";
  // The run is stopped, and its final result awaited, before the context drops the handler and the
  // test releases its own reference.
  handler->Stop();
  EXPECT_TRUE(kit::WaitUntil([&] { return result == 101; }, 20s));
  context.SetUpgradeHandler(nullptr);
  handler.reset();
}

}  // namespace
}  // namespace GAMELAUNCHER
