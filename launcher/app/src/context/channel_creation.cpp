#include "core/app/context/channel_context.h"
#include "support/shell/file_icon.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

bool ChannelContext::CreateChannelState() {
  DV_CHECK_THREAD(uiThread_, "ChannelContext");
  if (!gameConfig_ || !channel_.newState) return false;
  channelState_ = channel_.newState();
  if (!channelState_) return false;
  return channelState_->Init(this, gameConfig_);
}

LauncherWndBase* ChannelContext::CreateLauncherWnd() {
  DV_CHECK_THREAD(uiThread_, "ChannelContext");
  if (!gameConfig_ || !channel_.newWnd) return nullptr;
  std::unique_ptr<LauncherWndBase> wnd = channel_.newWnd();
  if (!wnd) return nullptr;
  // Before the first installation there is no executable yet, and the window keeps its own icon.
  const std::wstring gameExe = Utf8ToWide(gameConfig_->gameFolder.Get()) + Utf8ToWide(gameConfig_->exeName);
  wnd->SetIcon(GetFileIcon(gameExe.c_str()));
  std::shared_ptr<WndConfig> config = channelState_ ? channelState_->GetWndConfig() : nullptr;
  if (!wnd->CreateWnd(std::move(config))) wnd.reset();
  if (channelState_) channelState_->SetLauncherWnd(wnd.get());
  if (wnd && IsWindow(wnd->GetHWND()) && channelState_) channelState_->OnAction();
  // From here the window deletes itself after its last message.
  return wnd.release();
}

}  // namespace GAMELAUNCHER
