// A channel context in a temporary world: the executable's folder "inst/app/" (also the work
// folder, so the game folder is "inst/app/game/"), a host that records what the context asks of
// the application, the collection service played by a real services process that the host's
// reporter and warning monitor post to, a chosen data folder of the test's own, and a test channel
// whose state and launcher window record what the core does with them.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/app/app/launcher_app.h"
#include "core/app/context/channel_context.h"
#include "kit/recording_channel_host.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"

namespace GAMELAUNCHER {

// What the test channel is told to do, and what was done with it, in order: "state made",
// "Init", "window made", "CreateWnd", "SetLauncherWnd(window)" / "SetLauncherWnd(null)",
// "OnAction", "window deleted", "OnGameStarted", "OnRevGameClosed", "OnExitApp", "Uninit",
// "state deleted". Everything happens on the test's thread.
struct TestChannel {
  bool initResult = true;
  int wndVisible = 1;
  bool createWnd = true;
  std::shared_ptr<WndConfig> wndConfig = std::make_shared<WndConfig>();

  std::vector<std::string> calls;
  ChannelContext* initContext = nullptr;
  std::shared_ptr<GameConfig> initConfig;
  std::shared_ptr<WndConfig> configGiven;  // to CreateWnd
  HICON iconAtCreation = nullptr;

  // The channel's entry in a channel table.
  ChannelTableEntry Entry(const std::string& channelId);
};

// One client event as the collection service received it.
struct CollectedEvent {
  std::string id;
  std::string number;  // extra_2
  std::string value;   // extra_3

  bool operator==(const CollectedEvent& other) const {
    return id == other.id && number == other.number && value == other.value;
  }
};

class ContextWorld {
 public:
  ContextWorld();
  ~ContextWorld();

  // res/data/init.dat with op_id, the collection service's address and the members given (a JSON
  // object's members without braces, may be empty).
  void WriteInitData(const std::string& opId, const std::string& moreMembers = "");
  // A context's parts in this world: the paths, the world's data folder, crash capture recorded.
  ChannelContextParts Parts();
  // An application's parts in this world: the context's, the installation folder "inst/", the
  // world's reporter and warning monitor.
  AppParts LauncherAppParts();
  // The events posted to the collection service so far.
  std::vector<CollectedEvent> CollectedEvents() const;
  // Every body posted to the collection service so far.
  std::vector<std::string> CollectBodies() const;

  // Starts an update run of the configuration (installed: 1.0.3, ver_code 3) whose package
  // download stalls (each attempt), with a stall limit far beyond every test's deadline. Its
  // result goes to updateResult. Replaces the services' script.
  std::shared_ptr<IncreUpgradeHandler> StartStalledUpdate(std::shared_ptr<GameConfig> config);
  // The package downloads the run began so far.
  std::size_t PackageGets() const;
  std::atomic<int> updateResult{-1};

  kit::TempWorld world;
  const std::string exeDir;  // ends with '/'
  std::unique_ptr<kit::ServicesProcess> services;
  ReportMgr reports;
  MonitorWarnMgr monitor;
  kit::RecordingChannelHost host;
  ChosenDataFolder dataFolder;
  std::vector<CrashReportParams> crashCaptures;
};

// Posts the message from another thread, as the launcher's workers do, then dispatches every
// message waiting for this thread.
void Deliver(HWND window, UINT message, WPARAM wParam = 0);
void DispatchPending();

}  // namespace GAMELAUNCHER
