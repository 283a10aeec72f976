// At the orderly exit every worker the launcher runs is stopped and joined before Uninit returns,
// so none outlives the objects it uses (the process's statics, libcurl's global state, the log).
// The services keep them busy: the hardware report's post and the update's version query wait, each
// longer than an Uninit that does not wait for them would take, and within the bound it waits.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_world.h"
#include "core/base/guard/instance_guard.h"
#include "kit/plain_window.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"
#include "update/flow/incre_upgrade_handler.h"

namespace GAMELAUNCHER {
namespace {

size_t ThreadsOfThisProcess() {
  size_t threads = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++threads;
  return threads;
}

// The collection's first post (the hardware report's) waits past its 1 s bound, the exit report is
// answered at once; the version service never answers (the update's query is bound to 1 s too).
constexpr char kSlowCollection[] = R"({"delayMs": 5000, "body": "{\"code\":0}"}, {"body": "{\"code\":0}"})";
constexpr char kSilentVersionService[] = R"({"method": "GET", "prefix": "/client/", "replies": [{"action": "stall"}]})";

TEST(ExitWorkers, UninitLeavesNoWorkerOfTheLauncherRunning) {
  AppWorld place(kSlowCollection, kSilentVersionService);
  AppParts parts = place.Parts();
  parts.hardware.bounds.total = std::chrono::milliseconds(1000);
  LauncherApp app(std::move(parts));
  InstanceGuard guard(L"APP_PCGAMELAUNCHER", Utf8ToWide(place.exeDir));
  ASSERT_EQ(guard.Check(), 0);
  HWND window = kit::CreatePlainWindow(0, 0, 0, 10, 10);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(app.Init(&guard));
  // What the launcher's own start-up left running: the window stand-in's message listener.
  const size_t before = ThreadsOfThisProcess();

  place.StartReporter(app);
  place.monitor.Start(MonitorConfig{}, place.services->url("/collect"));
  app.BindInstanceWnd(window, 0x502, 0x503);
  app.ReportHardwareInfo();
  ASSERT_TRUE(kit::WaitUntil([&] { return !place.services->requests().empty(); })) << "the hardware report is posting";
  auto config = std::make_shared<GameConfig>();
  config->apiBaseUrl = place.services->url("/client");
  config->infoUrl = config->apiBaseUrl + "/info";
  config->updateQueryUrl = config->apiBaseUrl + "/update";
  config->gameFolder.Set(place.exeDir + "game/");
  UpdateFlowLimits limits;
  limits.queryTimeoutSeconds = 1;
  UpdateFlowPlaces places;
  places.workDir = Utf8ToWide(place.exeDir);
  places.reports = &place.reports;
  auto update = std::make_shared<IncreUpgradeHandler>(places, limits);
  update->Start(config, nullptr, nullptr, nullptr, nullptr, nullptr);
  app.context().SetUpgradeHandler(update);
  update.reset();
  ASSERT_TRUE(kit::WaitUntil([&] {
    for (const kit::ServicesRequest& request : place.services->requests()) {
      if (request.path.rfind("/client/", 0) == 0) return true;
    }
    return false;
  })) << "the update run is waiting for its version query";
  EXPECT_GT(ThreadsOfThisProcess(), before);

  app.Uninit();
  EXPECT_EQ(ThreadsOfThisProcess(), before);
  EXPECT_EQ(app.context().upgradeHandler(), nullptr);
  DestroyWindow(window);
}

}  // namespace
}  // namespace GAMELAUNCHER
