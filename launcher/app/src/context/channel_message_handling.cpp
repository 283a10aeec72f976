/*
 * Handles ChannelContext's own messages on the UI thread. It routes download stalls, game start,
 * arriving game messages and their retry timer, upgrade failures, game-started notices and version
 * rechecks. When something fails, a notice box is shown, or the app exits at once when the
 * launcher window is not visible.
 */
#include "core/app/app/exit_codes.h"
#include "core/app/context/channel_context.h"
#include "core/app/context/channel_messages.h"
#include "core/app/windows/language_text.h"
#include "report/events/client_event_record.h"
#include "support/log/launcher_log.h"
#include "support/text/format.h"
#include "update/install/version_file.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kFileOccupied = 105;

}  // namespace

// A true return means the message was consumed. That happens only for a successful game start, the
// arrival message and the retry timer. Every unlisted message is logged as a start error.
bool ChannelContext::HandleMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  DV_CHECK_THREAD(uiThread_, "ChannelContext");
  switch (message) {
    case kDownloadStallMessage:
      OnDownloadStall();
      return false;
    case kStartGameMessage:
      return OnStartGame();
    case kGameMessageArrived:
      DrainGameMessages();
      return true;
    case WM_TIMER:
      // The timer drains only when messages are stranded, which catches items whose arrival post
      // was lost. Timers with other ids are left to the caller.
      if (wParam == kGameMessageRetryTimer && gameMessages_.Stranded()) DrainGameMessages();
      return wParam == kGameMessageRetryTimer;
    case kUpgradeFailedMessage:
      OnUpgradeFailed(static_cast<int>(wParam));
      return false;
    case kGameStartedMessage:
      if (channelState_) channelState_->OnGameStarted();
      return false;
    case kVersionRecheckMessage:
      OnVersionRecheck();
      return false;
    default:
      WriteLog(L"%s", L"[playhost] start game err");
      return false;
  }
}

void ChannelContext::OnDownloadStall() {
  // Ends only the download under way; the run then reports its own result.
  if (upgradeHandler_) upgradeHandler_->StopDownload();
}

bool ChannelContext::OnStartGame() {
  // Released, not stopped: the run has ended or is no longer wanted.
  upgradeHandler_.reset();
  if (flow_ && flow_->StartGameNow()) return true;
  host_.reports().Report("80022", "游戏启动-客户端游戏-启动游戏流程结果", 100, "start failed", kDefaultLogType, "");
  host_.SetExitCode(kExitGameStartFailed);
  // With no visible launcher window there is no one to read a box, so the app exits straight away.
  if (IsWndVisible() == 0) {
    host_.ExitApp(true, true);
    return false;
  }
  const HWND mainWnd = host_.GetMainWnd();
  // When there is no main window, the desktop owns the box.
  ShowFailureBox(LanguageText(L"Please restart the game.") + LanguageText(L"cause:") + LanguageText(L"unknown error"),
                 mainWnd ? mainWnd : GetDesktopWindow());
  return false;
}

void ChannelContext::OnUpgradeFailed(int code) {
  // A file-occupied failure keeps the exit code already set; any other code resets it to
  // kExitUnset.
  if (code != kFileOccupied) host_.SetExitCode(kExitUnset);
  if (IsWndVisible() == 0) {
    host_.ExitApp(true, true);
    return;
  }
  // For example, code 7 gives the unknown-error text, a space, the "cause:" text, then "7" and a
  // full-width closing parenthesis.
  const std::wstring content =
      code == kFileOccupied
          ? LanguageText(L"Please restart the game.") + LanguageText(L"cause:") + LanguageText(L"File occupied")
          : FormatW(L"%s %s%d）", LanguageText(L"Unknown error encountered, please try again.").c_str(),
                    LanguageText(L"cause:").c_str(), code);
  ShowFailureBox(content, host_.GetMainWnd());
}

void ChannelContext::OnVersionRecheck() {
  if (gameConfig_) ReloadVersion(*gameConfig_);
  const auto& handedBack = channel_.hooks.onGameHandedBack;
  // The version is reloaded first so the hook sees it. A true result from the hook means the game
  // was handed back, so no upgrade or game start follows.
  if (gameConfig_ && handedBack && handedBack(host_, *gameConfig_, paths_.exeDir)) {
    return;
  }
  if (flow_) flow_->StartUpgradeOrGame();
}

// Without a channel state this returns 0, which every failure path treats as hidden.
int ChannelContext::IsWndVisible() const { return channelState_ ? channelState_->IsWndVisible() : 0; }

void ChannelContext::ShowAssociationFailure() {
  const HWND mainWnd = host_.GetMainWnd();
  ShowFailureBox(
      LanguageText(L"Please restart the game.") + LanguageText(L"cause:") + LanguageText(L"related to game failed ..."),
      mainWnd);
}

void ChannelContext::ShowFailureBox(const std::wstring& content, HWND owner) {
  // The box calls back on the UI thread while this object stands: the application owns both.
  MsgBoxCallback closed = [this](std::wstring, std::wstring, std::wstring&, int) {
    if (channelState_) channelState_->OnRevGameClosed();
    return 0;
  };
  // The cancel text is empty, so the box keeps its cancel button hidden and offers only OK.
  host_.ShowMsgBox(LanguageText(L"Notice"), content, LanguageText(L"OK"), L"", owner, L"XML_MSGBOX", std::move(closed),
                   0);
}

}  // namespace GAMELAUNCHER
