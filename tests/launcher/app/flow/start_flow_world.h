// The start flow in a temporary world: an application with a channel context whose channel is a
// test channel recording what the flow does with it (and on which thread), the collection, version,
// ad and patch services played by one real services process, and the flow made with the world's
// update handlers, a game-start bridge without a library, and an ad reporter of its own.
#pragma once

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "context/context_world.h"
#include "core/app/app/launcher_app.h"
#include "core/app/flow/start_flow.h"
#include "update/flow/full_package_failures.h"

namespace GAMELAUNCHER {

constexpr char kFlowChannelId[] = "7001";

// What the test channel's state was asked, in order: "SetStatus(12)", "ShowRetry(true)",
// "StartGame". Progress reports and the threads that asked ShowStartProgress are kept apart.
class FlowChannel {
 public:
  bool showStartProgress = true;
  bool startGameResult = true;
  int wndVisible = 1;

  ChannelTableEntry Entry(const std::string& channelId);
  void Add(const std::string& call);
  void AddProgress(int percent, int64_t total, int64_t done);
  void AskedForProgress();

  std::vector<std::string> Calls() const;
  bool Called(const std::string& call) const;
  std::vector<std::thread::id> ProgressAskedOn() const;
  std::size_t ProgressReports() const;

  // What StartGame was given.
  std::shared_ptr<GameStartBridge> bridge;
  std::shared_ptr<GameConfig> config;
  GameMessageSink* sink = nullptr;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<std::thread::id> progressAskedOn_;
  std::size_t progressReports_ = 0;
};

class FlowWorld {
 public:
  // The installed game is 1.0.3 (ver_code 3).
  FlowWorld();
  ~FlowWorld();

  // Writes init.dat for the channel with the version service of this world and the more members
  // given (without braces), chooses the channel from a table that holds the flow channel, and runs
  // the channel context's start-up; true when it made the channel state.
  bool Begin(const std::string& initMembers = "", const std::string& opId = kFlowChannelId);

  // The flow's parts in this world; tests change them before Use.
  StartFlowParts Parts();
  StartFlow& Use(StartFlowParts parts);
  StartFlow& Use() { return Use(Parts()); }

  // Replaces the services' script: the collection route, then these routes.
  void Serve(const nlohmann::json& routes);
  // The event ids the collection service received, in order.
  std::vector<std::string> EventIds() const;
  std::size_t Requests(const std::string& method, const std::string& path) const;

  FlowChannel channel;
  ContextWorld place;
  FullPackageFailures failures;
  AdsReport ads;
  LauncherApp app;
};

}  // namespace GAMELAUNCHER
