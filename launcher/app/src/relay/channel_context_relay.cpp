// The channel context's side of the game-command relay: the drain of the game's messages and what
// their commands act on.
#include <string>

#include "core/app/context/channel_context.h"
#include "core/app/context/channel_messages.h"
#include "core/app/push/push_wnd.h"
#include "core/app/windows/launcher_wnd_base.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

void ChannelContext::DrainGameMessages() {
  // The lock is held only to take each message: the game keeps queuing while one runs, and a
  // command may show a modal box.
  GameQueueEntry entry;
  for (int taken = 0; taken < kGameMessageBatch; ++taken) {
    if (!gameMessages_.TakeFront(entry)) break;
    if (entry.endedProcess == 0) {
      gameCommands_.Dispatch(entry.message);
    } else if (static_cast<DWORD>(entry.endedProcess) == GetGamePid()) {
      // Only the end of the game still running counts: one handed back (408) or replaced is over.
      gameCommands_.OnGameEnded();
    }
  }
  // A flood of commands must not keep the window's own messages (its redraw, the exit) waiting;
  // the room made lets a held-back game go on.
  gameMessages_.ContinueLater();
}

void ChannelContext::HideLauncher() { host_.ExitApp(false, false); }

void ChannelContext::ExitLauncher() { host_.ExitApp(true, true); }

void ChannelContext::StopLaunchWatch() {
  if (launchWatch_) launchWatch_->Stop();
}

void ChannelContext::CompleteLaunchWatch() {
  if (launchWatch_) launchWatch_->SetProgress(100);
}

void ChannelContext::ReportGameExecution(bool gameExited) {
  if (!gameExited && flow_) flow_->ReportGameExecution();
}

void ChannelContext::ShowPushNotice(const PushNotice& notice) {
  PushWndInfo info;
  info.title = notice.title;
  info.text = notice.text;
  info.iconUrl = notice.iconUrl;
  info.folderKey = gameConfig_ ? gameConfig_->sguid : std::string();
  info.delaySec = notice.delaySec;
  ShowPushWnd(std::move(info));
}

void ChannelContext::ReturnToLauncher() {
  // The game is gone: its window finder ends, and its windows and process id are forgotten.
  if (gameStart_) gameStart_->MarkStopped();
  if (!notifyWnd()) return;
  // The window decides how it comes back: a channel's window may stay hidden.
  if (LauncherWndBase* mainWnd = host_.GetMainWndObject()) mainWnd->ShowLauncher(true);
  PostMessageW(notifyWnd(), kVersionRecheckMessage, 0, 0);
}

}  // namespace GAMELAUNCHER
