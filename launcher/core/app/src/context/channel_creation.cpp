#include "core/app/context/channel_context.h"
#include "support/shell/file_icon.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

bool ChannelContext::CreateChannelState() {
  for (const ChannelTableEntry& entry : table_) registries_.states.Register(entry.channelId, entry.newState);
  if (!gameConfig_) return false;
  channelState_ = registries_.states.New(gameConfig_->opId);
  if (!channelState_) return false;
  return channelState_->Init(this, gameConfig_);
}

LauncherWndBase* ChannelContext::CreateLauncherWnd() {
  for (const ChannelTableEntry& entry : table_) registries_.windows.Register(entry.channelId, entry.newWnd);
  if (!gameConfig_) return nullptr;
  std::unique_ptr<LauncherWndBase> wnd = registries_.windows.New(gameConfig_->opId);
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
