// At the orderly exit every worker the launcher runs is stopped and joined before Uninit returns,
// so none outlives the objects it uses (the process's statics, libcurl's global state, the log).
// The services keep them busy: the hardware report's post and the update's version query wait, each
// longer than an Uninit that does not wait for them would take, and within the bound it waits.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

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

constexpr char kCollection[] = R"({"body": "{\"code\":0}"})";
// The first post (the hardware report's) waits past the report's 1 s bound, later ones are answered
// at once.
constexpr char kSlowFirstCollection[] = R"({"delayMs": 5000, "body": "{\"code\":0}"}, {"body": "{\"code\":0}"})";
// The update's query has its own bound.
constexpr char kSilentVersionService[] = R"({"method": "GET", "prefix": "/client/", "replies": [{"action": "stall"}]})";

bool Requested(const AppWorld& place, const std::string& pathPrefix) {
  for (const kit::ServicesRequest& request : place.services->requests()) {
    if (request.path.rfind(pathPrefix, 0) == 0) return true;
  }
  return false;
}

// An update run of an installation whose version query waits.
void StartUpdateRun(AppWorld& place, LauncherApp& app) {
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
}

TEST(ExitWorkers, UninitLeavesNoWorkerOfTheLauncherRunning) {
  struct Case {
    const char* name;
    const char* collectReplies;
    // Starts the workers and returns once they are busy.
    std::function<void(AppWorld& place, LauncherApp& app, HWND window)> start;
  } cases[] = {
      {"reporter, warning monitor and instance-guard listener", kCollection,
       [](AppWorld& place, LauncherApp& app, HWND window) {
         place.monitor.Start(MonitorConfig{}, place.services->url("/collect"));
         app.BindInstanceWnd(window, 0x502, 0x503);
       }},
      {"hardware report posting", kSlowFirstCollection,
       [](AppWorld& place, LauncherApp& app, HWND) {
         app.ReportHardwareInfo();
         EXPECT_TRUE(kit::WaitUntil([&] { return Requested(place, "/collect"); }));
       }},
      {"update run waiting for its version query", kCollection,
       [](AppWorld& place, LauncherApp& app, HWND) {
         StartUpdateRun(place, app);
         EXPECT_TRUE(kit::WaitUntil([&] { return Requested(place, "/client/"); }));
       }},
  };
  for (const Case& c : cases) {
    AppWorld place(c.collectReplies, kSilentVersionService);
    AppParts parts = place.Parts();
    parts.hardware.bounds.total = std::chrono::milliseconds(1000);
    LauncherApp app(std::move(parts));
    InstanceGuard guard(L"APP_PCGAMELAUNCHER", Utf8ToWide(place.exeDir));
    ASSERT_EQ(guard.Check(), 0) << c.name;
    HWND window = kit::CreatePlainWindow(0, 0, 0, 10, 10);
    ASSERT_NE(window, nullptr) << c.name;
    ASSERT_TRUE(app.Init(&guard)) << c.name;
    // What stands before the launcher's workers: the test's and the window stand-in's threads.
    const size_t before = ThreadsOfThisProcess();
    place.StartReporter(app);
    c.start(place, app, window);
    EXPECT_GT(ThreadsOfThisProcess(), before) << c.name;

    app.Uninit();
    // A joined thread may still be listed for a moment: the kernel wakes the joiner before it
    // removes the task. The wait stays well short of the services' delays, so a worker left
    // waiting on one is still listed when it ends.
    EXPECT_TRUE(kit::WaitUntil([&] { return ThreadsOfThisProcess() == before; }, std::chrono::seconds(2))) << c.name;
    DestroyWindow(window);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
