// The runtime check before an exit, the runtime install it may start, and the game-execution
// report.
#include <utility>

#include "core/app/app/launcher_app.h"
#include "core/app/flow/start_flow.h"
#include "core/app/windows/language_text.h"
#include "flow/channel_state_relay.h"
#include "report/events/client_event_record.h"
#include "support/text/text_conversion.h"
#include "update/patch/runtime_install_record.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kStartFailed[] = "start failed";
// The name the box reports for its install button; anything else, or no answer, is a no.
constexpr wchar_t kInstallAnswer[] = L"";
constexpr wchar_t kNoAnswer[] = L"unanswered";

}  // namespace

bool StartFlow::CheckVcRuntime() {
  const std::shared_ptr<GameConfig> config = app_.context().gameConfig();
  if (!config || config->patchUpdate.empty()) return true;
  if (IsRuntimeRecordedInstalled(Utf8ToWide(config->gameFolder.Get()))) return true;
  app_.reports().Report("80207", "游戏启动失败-展示修复MSVC窗口", 100, kStartFailed, kDefaultLogType, "");

  // The box answers inside its modal loop, which ends before this returns. A box that goes
  // without an answer (replaced by the next one) leaves kNoAnswer: it never counts as a yes.
  std::wstring answer = kNoAnswer;
  MsgBoxCallback record = [&answer](std::wstring button, std::wstring, std::wstring&, int) {
    answer = std::move(button);
    return 0;
  };
  app_.ShowModalMsgBox(LanguageText(L"Notice"),
                       LanguageText(L"To play this game you need to install the MSVC library, please click Install, "
                                    L"install complete, and then restart the game"),
                       LanguageText(L"Install"), L"", BoxOwner(), L"XML_MSGBOX2", std::move(record), 0, false);
  if (answer != kInstallAnswer) return true;

  app_.reports().Report("80208", "游戏启动失败-点击修复", 100, kStartFailed, kDefaultLogType, "");
  if (app_.context().launchWatch()) app_.context().launchWatch()->Stop();
  if (patch_) patch_->Stop();
  patch_ = newPatch_();
  ChannelStateRelay relay = RelayToChannelState([this] { return channelState(); });
  patch_->StartPatch(
      config, [this](int result) { OnRuntimeInstalled(result); },
      [this](int percent, int64_t total, int64_t done) { OnDownloadProgress(percent, total, done); },
      std::move(relay.speed), std::move(relay.status), std::move(relay.text));
  return false;
}

void StartFlow::OnRuntimeInstalled(int result) {
  if (result != LR_SUCCESS || !channelState()) return;
  // The box and the start belong to the UI thread; this is the patch task's.
  PostToFlow([this] { HandleRuntimeInstalled(); });
}

void StartFlow::HandleRuntimeInstalled() {
  app_.reports().Report("80209", "游戏启动失败-安装MSVC完成", 100, kStartFailed, kDefaultLogType, "");
  app_.ShowModalMsgBox(LanguageText(L"Notice"),
                       LanguageText(L"The MSVC library has been installed, please restart the game"),
                       LanguageText(L"OK"), L"", BoxOwner(), L"XML_MSGBOX2", nullptr, 0, true);
  app_.reports().Report("80210", "游戏启动失败-重启游戏", 100, kStartFailed, kDefaultLogType, "");
  app_.StartProgram();
}

void StartFlow::ReportGameExecution() {
  if (const std::shared_ptr<GameConfig> config = app_.context().gameConfig()) executionReport_.Run(*config);
}

HWND StartFlow::BoxOwner() const {
  const HWND mainWnd = app_.GetMainWnd();
  return mainWnd ? mainWnd : GetDesktopWindow();
}

}  // namespace GAMELAUNCHER
