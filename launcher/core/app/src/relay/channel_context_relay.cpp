// The channel context's side of the game-command relay: the drain of the game's messages and what
// their commands act on.
#include <string>

#include "core/app/context/channel_context.h"
#include "core/app/context/channel_messages.h"
#include "support/log/launcher_log.h"
#include "support/shell/window_front.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

void ChannelContext::DrainGameMessages() {
  // The lock is held only to take each message: the game keeps queuing while one runs, and a
  // command may show a modal box.
  std::string message;
  while (gameMessages_.TakeFront(message)) gameCommands_.Dispatch(message);
}

void ChannelContext::HideLauncher() { host_.ExitApp(false, false); }

void ChannelContext::ExitLauncher() { host_.ExitApp(true, true); }

void ChannelContext::StopLaunchWatch() {
  if (launchWatch_) launchWatch_->Stop();
}

void ChannelContext::CompleteLaunchWatch() {
  if (launchWatch_) launchWatch_->SetProgress(100);
}

// The game-execution report is not part of this launcher yet.
void ChannelContext::ReportGameExecution(bool /*gameExited*/) {}

void ChannelContext::ShowPushNotice(const PushNotice& notice) {
  // The push window is not part of this launcher yet: the notice is logged.
  WriteLog(L"[channel context] push:%s,%s,%s,%s", Utf8ToWide(notice.title).c_str(), Utf8ToWide(notice.text).c_str(),
           Utf8ToWide(notice.iconUrl).c_str(), Utf8ToWide(notice.delaySec).c_str());
}

void ChannelContext::ReturnToLauncher() {
  if (!notifyWnd()) return;
  // As the launcher window's own ShowLauncher(true): shown and raised to the front.
  const HWND mainWnd = host_.GetMainWnd();
  if (mainWnd) BringWindowToFront(mainWnd, false);
  PostMessageW(notifyWnd(), kVersionRecheckMessage, 0, 0);
}

}  // namespace GAMELAUNCHER
