#include "context/context_world.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "context/record_columns.h"
#include "core/base/json/json_text.h"
#include "kit/init_data.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

class TestLauncherWnd : public LauncherWndBase {
 public:
  explicit TestLauncherWnd(TestChannel& channel) : channel_(channel) { channel_.calls.push_back("window made"); }
  ~TestLauncherWnd() override { channel_.calls.push_back("window deleted"); }

  bool CreateWnd(std::shared_ptr<WndConfig> config) override {
    channel_.calls.push_back("CreateWnd");
    channel_.configGiven = std::move(config);
    channel_.iconAtCreation = GetIcon();
    if (!channel_.createWnd) return false;
    return Create(nullptr, L"test launcher", WS_POPUP, 0, 0, 0, 0, 0) != nullptr;
  }
  void ShowLauncher(const bool& show) override { ShowWindow(show); }

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"TestLauncherWnd"; }
  std::wstring GetSkinFile() override { return L"test_launcher.xml"; }
  void OnFinalMessage(HWND hwnd) override {
    WindowImplBase::OnFinalMessage(hwnd);
    delete this;
  }

 private:
  TestChannel& channel_;
};

class ContextChannelState : public ChannelState {
 public:
  explicit ContextChannelState(TestChannel& channel) : channel_(channel) { channel_.calls.push_back("state made"); }
  ~ContextChannelState() override { channel_.calls.push_back("state deleted"); }

  bool Init(ChannelContext* ctx, std::shared_ptr<GameConfig> config) override {
    channel_.calls.push_back("Init");
    channel_.initContext = ctx;
    channel_.initConfig = std::move(config);
    return channel_.initResult;
  }
  void Uninit() override { channel_.calls.push_back("Uninit"); }
  int IsWndVisible() override { return channel_.wndVisible; }
  std::shared_ptr<WndConfig> GetWndConfig() override { return channel_.wndConfig; }
  void SetLauncherWnd(LauncherWndBase* wnd) override {
    channel_.calls.push_back(wnd ? "SetLauncherWnd(window)" : "SetLauncherWnd(null)");
  }
  void OnAction() override { channel_.calls.push_back("OnAction"); }
  void OnRevGameClosed() override { channel_.calls.push_back("OnRevGameClosed"); }
  void OnExitApp() override { channel_.calls.push_back("OnExitApp"); }
  void OnGameStarted() override { channel_.calls.push_back("OnGameStarted"); }
  std::string GetStatusText(uint16_t index) override { return "status " + std::to_string(index); }

 private:
  TestChannel& channel_;
};

std::string CreatedFolder(const kit::TempWorld& world, const std::string& relative) {
  std::filesystem::create_directories(world.Path(relative));
  return world.Path(relative) + "/";
}

}  // namespace

ChannelTableEntry TestChannel::Entry(const std::string& channelId) {
  return {channelId, [this] { return std::make_unique<ContextChannelState>(*this); },
          [this] { return std::make_unique<TestLauncherWnd>(*this); }};
}

ContextWorld::ContextWorld()
    : exeDir(CreatedFolder(world, "inst/app")),
      reports([] {
        ReportLimits limits;
        limits.loneRecordWait = std::chrono::milliseconds(20);
        return limits;
      }()),
      host(reports, monitor) {
  std::filesystem::create_directories(world.Path("services"));
  services = std::make_unique<kit::ServicesProcess>(
      world.Path("services"),
      R"({"routes":[{"method":"POST","path":"/collect","replies":[{"body":"{\"code\":0}"}]}]})");
  // The test window's skin.
  world.WriteFile("res/test_launcher.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="400,300"><VerticalLayout name="root"><Label name="lab_step"/></VerticalLayout></Window>
)");
  DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
  DuiLib::CPaintManagerUI::SetResourcePath(Utf8ToWide(world.Path("res") + "/").c_str());
}

ContextWorld::~ContextWorld() {
  reports.Stop();
  monitor.Stop();
  DuiLib::CPaintManagerUI::Term();
}

void ContextWorld::WriteInitData(const std::string& opId, const std::string& moreMembers) {
  std::string members =
      R"("op_id":")" + opId + R"(","game_id":"408","collect_url":")" + services->url("/collect") + "\"";
  if (!moreMembers.empty()) members += "," + moreMembers;
  kit::WriteInitData(exeDir, "{" + members + "}");
}

ChannelContextParts ContextWorld::Parts() {
  const std::wstring folder = Utf8ToWide(exeDir);
  ChannelContextParts parts;
  parts.paths = LoadPaths{folder, folder + L"dvLauncher", [folder](const std::string&) { return folder; }};
  parts.dataFolder = &dataFolder;
  parts.startCrashCapture = [this](CrashReportParams params) { crashCaptures.push_back(std::move(params)); };
  return parts;
}

AppParts ContextWorld::LauncherAppParts() {
  AppParts parts;
  parts.context = Parts();
  parts.exeParentDir = Utf8ToWide(world.Path("inst") + "/");
  parts.reports = &reports;
  parts.monitor = &monitor;
  return parts;
}

std::vector<CollectedEvent> ContextWorld::CollectedEvents() const {
  std::vector<CollectedEvent> events;
  for (const std::string& body : CollectBodies()) {
    Json::Value batch;
    if (!ParseJsonText(body, batch) || !batch.isArray()) continue;
    for (const Json::Value& record : batch) {
      if (!record.isObject() || !record.isMember("event_id")) continue;
      const std::string extra = record.get("extra", "").asString();
      events.push_back(
          {record["event_id"].asString(), RecordFieldText(extra, "extra_2"), RecordFieldText(extra, "extra_3")});
    }
  }
  return events;
}

std::vector<std::string> ContextWorld::CollectBodies() const {
  std::vector<std::string> bodies;
  for (const kit::ServicesRequest& request : services->requests()) {
    if (request.method == "POST" && request.path == "/collect") bodies.push_back(request.body);
  }
  return bodies;
}

std::shared_ptr<IncreUpgradeHandler> ContextWorld::StartStalledUpdate(std::shared_ptr<GameConfig> config) {
  using Json = nlohmann::json;
  world.WriteFile("services/pkg/inc4.zip", "increment bytes");
  world.WriteFile("inst/app/game/ver.ini", "[General]\nversion=1.0.3\nver_code=3\n");
  const Json increment{{"increment_url", services->url("/pkg/inc4.zip")},
                       {"increment_md5", "0123456789abcdef0123456789abcdef"},
                       {"increment_version", "4"}};
  const Json reply{{"code", 0},
                   {"message", "ok"},
                   {"data",
                    {{"game_id", config->gameId},
                     {"op_id", config->opId},
                     {"external_version", "1.0.4"},
                     {"interior_version", "4"},
                     {"increment_files", Json::array({increment})}}}};
  const Json stall{{"action", "stall"}};
  const Json routes = Json::array(
      {{{"method", "GET"},
        {"path", "/client/update"},
        {"query", {{"interior_version", "3"}}},
        {"replies", {{{"body", reply.dump()}}}}},
       {{"method", "POST"}, {"path", "/collect"}, {"replies", {{{"body", R"({"code":0})"}}}}},
       {{"method", "GET"}, {"prefix", "/pkg/"}, {"files", world.Path("services/pkg")}, {"replies", {stall}}},
       {{"method", "HEAD"}, {"prefix", "/pkg/"}, {"files", world.Path("services/pkg")}}});
  services->SetScript(Json{{"routes", routes}}.dump());

  config->gameFolder.Set(exeDir + "game/");
  config->verCode = 3;
  config->gameVersion.Set("1.0.3");
  config->updateQueryUrl = services->url("/client/update");
  UpdateFlowPlaces places;
  places.workDir = Utf8ToWide(exeDir);
  places.reports = &reports;
  places.warn = [](const MonitorWarnInfo&) {};
  UpdateFlowLimits limits;
  limits.retryPause = std::chrono::milliseconds(10);
  limits.download.stall_timeout_ms = 120000;
  auto handler = std::make_shared<IncreUpgradeHandler>(places, limits);
  handler->Start(
      std::move(config), [this](int result) { updateResult = result; }, [](int, int64_t, int64_t) {}, [](int64_t) {},
      [](uint16_t) {}, [](const std::wstring&) {});
  return handler;
}

std::size_t ContextWorld::PackageGets() const {
  std::size_t gets = 0;
  for (const kit::ServicesRequest& request : services->requests()) {
    if (request.method == "GET" && request.path == "/pkg/inc4.zip") ++gets;
  }
  return gets;
}

void DispatchPending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

void Deliver(HWND window, UINT message, WPARAM wParam) {
  std::thread worker([=] { PostMessageW(window, message, wParam, 0); });
  worker.join();
  DispatchPending();
}

}  // namespace GAMELAUNCHER
