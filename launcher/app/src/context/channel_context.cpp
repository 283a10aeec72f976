#include "core/app/context/channel_context.h"

#include <utility>

#include "core/app/context/channel_messages.h"
#include "core/base/config/init_data.h"
#include "report/crash/crash_report.h"

namespace GAMELAUNCHER {

ChannelContext::ChannelContext(ChannelHost& host, ChannelContextParts parts)
    : host_(host),
      paths_(std::move(parts.paths)),
      dataFolder_(parts.dataFolder ? *parts.dataFolder : ChosenDataFolder::Process()),
      startCrashCapture_(parts.startCrashCapture ? std::move(parts.startCrashCapture)
                                                 : std::function<void(CrashReportParams)>(InitCrashReport)),
      // A null window would post to the calling thread's own queue.
      gameMessages_([this] { return notifyWnd() && PostMessageW(notifyWnd(), kGameMessageArrived, 0, 0); }) {
  if (notifyWnd()) SetTimer(notifyWnd(), kGameMessageRetryTimer, kGameMessageRetryMs, nullptr);
}

ChannelContext::~ChannelContext() { End(); }

void ChannelContext::End() {
  DV_CHECK_THREAD(uiThread_, "ChannelContext");
  // Before the bridge goes: it waits for the library's reader, which may wait for this queue.
  gameMessages_.Close();
  flow_.reset();
  channelState_.reset();
  gameStart_.reset();
  launchWatch_.reset();
  upgradeHandler_.reset();
  DestroyNotifyWnd();
}

const InitData& ChannelContext::ReadInitData() {
  return *initData_.GetKept([this] { return InitData::Read(paths_.exeDir); });
}

void ChannelContext::ChooseChannel(const ChannelTable& table) {
  const std::string opId = ReadInitData().Text("op_id");
  if (const ChannelTableEntry* row = FindChannel(table, opId)) {
    channel_ = *row;
  } else {
    channel_ = ChannelTableEntry();
    channel_.channelId = opId;
  }
  dataFolder_.Set(channel_.traits.dataFolder);
}

void ChannelContext::SetFlow(std::unique_ptr<ChannelFlow> flow) { flow_ = std::move(flow); }

bool ChannelContext::PostStartGame() {
  if (notifyWnd()) PostMessageW(notifyWnd(), kStartGameMessage, 0, 0);
  return true;
}

void ChannelContext::OnGameMessage(std::string message) { gameMessages_.Push(std::move(message)); }

void ChannelContext::OnGameEnded(int processId) { gameMessages_.PushGameEnded(processId); }

void ChannelContext::OnGameStarted(bool started) {
  // A null window would post to the calling thread's own queue.
  if (started && notifyWnd()) PostMessageW(notifyWnd(), kGameStartedMessage, 0, 0);
}

uint16_t ChannelContext::GetStatus() const { return gameConfig_ ? gameConfig_->status.load() : 0; }

std::string ChannelContext::GetStatusText() const {
  return channelState_ ? channelState_->GetStatusText(GetStatus()) : std::string();
}

void ChannelContext::NotifyChannelExit() {
  DV_CHECK_THREAD(uiThread_, "ChannelContext");
  if (channelState_) channelState_->OnExitApp();
}

void ChannelContext::Uninit() {
  DV_CHECK_THREAD(uiThread_, "ChannelContext");
  // The run ends here: what the game sent after its last word is not acted on.
  gameMessages_.Close();
  if (flow_) flow_->Stop();
  if (upgradeHandler_) upgradeHandler_->Stop();
  if (channelState_) {
    channelState_->SetLauncherWnd(nullptr);
    channelState_->Uninit();
  }
  // The library calls back no more once this returns.
  if (gameStart_) gameStart_->Stop();
}

}  // namespace GAMELAUNCHER
