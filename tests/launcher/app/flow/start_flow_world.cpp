/*
 * Builds a launcher application on a temporary world whose services process answers scripted
 * routes, registers a recording channel, and supplies the start flow's parts. FlowChannelState
 * forwards each channel call to a FlowChannel, which keeps call names, progress counts and the
 * asking threads under one mutex, since the flow calls it from workers and from the UI thread.
 * Begin writes the init data and selects the channel; Parts makes update handlers that report into
 * the world; Serve always puts the /collect route before the given ones. Tests call Begin before
 * Use.
 */
#include "flow/start_flow_world.h"

#include <algorithm>

#include "UIlib.h"
#include "core/app/start/game_start_bridge.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

using JsonDoc = nlohmann::json;
using namespace std::chrono_literals;

class FlowChannelState : public ChannelState {
 public:
  explicit FlowChannelState(FlowChannel& channel) : channel_(channel) {}

  bool Init(ChannelContext*, std::shared_ptr<GameConfig>) override { return true; }
  void Uninit() override {}
  // Returns the flag unchanged, so a test sets 0 to take the hidden-window branches.
  int IsWndVisible() override { return channel_.wndVisible; }
  bool ShowStartProgress() override {
    // The thread is recorded before answering so tests can check where each update round began.
    channel_.AskedForProgress();
    return channel_.showStartProgress;
  }
  void OnDownloadProgress(int percent, int64_t total, int64_t done) override {
    channel_.AddProgress(percent, total, done);
  }
  void SetStatus(uint16_t index) override { channel_.Add("SetStatus(" + std::to_string(index) + ")"); }
  void ShowRetry(bool show) override { channel_.Add(show ? "ShowRetry(true)" : "ShowRetry(false)"); }
  // Keeps what it was given for comparison with the context's own objects and answers with the
  // configured startGameResult.
  bool StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> config,
                 GameMessageSink* sink) override {
    channel_.Add("StartGame");
    channel_.bridge = std::move(bridge);
    channel_.config = std::move(config);
    channel_.sink = sink;
    return channel_.startGameResult;
  }
  std::string GetStatusText(uint16_t) override { return ""; }

 private:
  FlowChannel& channel_;
};

}  // namespace

ChannelTableEntry FlowChannel::Entry(const std::string& channelId) {
  // The state factory captures this, so the FlowChannel must outlive every state made from the
  // entry; FlowWorld declares channel first, so it is destroyed last. The window factory returns
  // an empty pointer.
  return {channelId, [this] { return std::make_unique<FlowChannelState>(*this); },
          [] { return std::unique_ptr<LauncherWndBase>(); }};
}

void FlowChannel::Add(const std::string& call) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(call);
}

void FlowChannel::AddProgress(int, int64_t, int64_t) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++progressReports_;
}

void FlowChannel::AskedForProgress() {
  std::lock_guard<std::mutex> lock(mutex_);
  progressAskedOn_.push_back(std::this_thread::get_id());
}

std::vector<std::string> FlowChannel::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy taken under the lock, so callers can search it without holding the mutex while
  // workers keep adding.
  return calls_;
}

bool FlowChannel::Called(const std::string& call) const {
  const std::vector<std::string> calls = Calls();
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

std::vector<std::thread::id> FlowChannel::ProgressAskedOn() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return progressAskedOn_;
}

std::size_t FlowChannel::ProgressReports() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return progressReports_;
}

// place is declared before ads and app, so its services URL and parts already exist when they are
// built.
FlowWorld::FlowWorld() : ads(AdsSettings{place.services->url(), 1, 10ms}), app(place.LauncherAppParts()) {
  // The application's boxes on the repository's skins and texts.
  DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
  DuiLib::CPaintManagerUI::SetResourcePath(L"" DV_RES_DIR);
  DuiLib::CResourceManager::GetInstance()->LoadResource(L"res.xml");
  // Version 1.0.3 and ver_code 3 are the installed game that the update data in the tests is
  // compared against.
  place.world.WriteFile("inst/app/game/ver.ini", "[General]\nversion=1.0.3\nver_code=3\n");
}

bool FlowWorld::Begin(const std::string& initMembers, const std::string& opId) {
  // For example initMembers "acc_system_id":"acc" gives
  // "update_url":"<services>","acc_system_id":"acc", which WriteInitData stores for opId.
  std::string members = R"("update_url":")" + place.services->url() + "\"";
  if (!initMembers.empty()) members += "," + initMembers;
  place.WriteInitData(opId, members);
  // The table holds only kFlowChannelId, so an opId other than that leaves InitChannel without a
  // channel state.
  app.context().ChooseChannel({channel.Entry(kFlowChannelId)});
  return app.InitChannel(nullptr);
}

// The context is uninitialised before any member is destroyed, while the channel and services it
// may still use are alive.
FlowWorld::~FlowWorld() { app.context().Uninit(); }

StartFlowParts FlowWorld::Parts() {
  StartFlowParts parts;
  // Each call makes a new handler with a 10 ms retry pause, warnings dropped and full-package
  // failures kept in the world's list.
  parts.newUpgrade = [this] {
    UpdateFlowPlaces places;
    places.workDir = Utf8ToWide(place.exeDir);
    places.reports = &place.reports;
    places.warn = [](const MonitorWarnInfo&) {};
    places.fullPackageFailures = &failures;
    UpdateFlowLimits limits;
    limits.retryPause = 10ms;
    return std::make_shared<IncreUpgradeHandler>(places, limits);
  };
  parts.newPatch = [this] { return std::make_shared<UpgradeHandler>(place.reports); };
  // A folder without the game-start library: the channel states here never call the bridge.
  parts.newGameStart = [this] {
    return std::make_shared<GameStartBridge>(GameStartBridgeLimits(), Utf8ToWide(place.world.Path("nolib") + "/"));
  };
  parts.ads = &ads;
  parts.places.exeDir = Utf8ToWide(place.exeDir);
  parts.places.appDataBaseDir = Utf8ToWide(place.world.Path("home/AppData"));
  return parts;
}

StartFlow& FlowWorld::Use(StartFlowParts parts) { return UseStartFlow(app, std::move(parts)); }

void FlowWorld::Serve(const JsonDoc& routes) {
  JsonDoc all =
      JsonDoc::array({{{"method", "POST"}, {"path", "/collect"}, {"replies", {{{"body", R"({"code":0})"}}}}}});
  for (const JsonDoc& route : routes) all.push_back(route);
  place.services->SetScript(JsonDoc{{"routes", all}}.dump());
}

std::vector<std::string> FlowWorld::EventIds() const {
  std::vector<std::string> ids;
  for (const CollectedEvent& event : place.CollectedEvents()) ids.push_back(event.id);
  return ids;
}

std::size_t FlowWorld::Requests(const std::string& method, const std::string& path) const {
  std::size_t count = 0;
  for (const kit::ServicesRequest& request : place.services->requests()) {
    // Matches exact method and path only, so requests under a prefix route such as /pkg/ are
    // counted path by path.
    if (request.method == method && request.path == path) ++count;
  }
  return count;
}

}  // namespace GAMELAUNCHER
