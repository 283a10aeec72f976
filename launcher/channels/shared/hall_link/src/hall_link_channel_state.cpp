#include "channels/shared/hall_link/hall_link_channel_state.h"

#include <utility>

#include "core/app/context/channel_host.h"
#include "core/app/windows/window_messages.h"
#include "support/log/launcher_log.h"
#include "support/threads/thread_affinity.h"

namespace GAMELAUNCHER {

HallLinkChannelState::HallLinkChannelState(CommonChannelParts parts, HallLinkRules rules)
    : CommonChannelState(std::move(parts)), rules_(rules) {}

// The link goes first: its destructor stops its poll thread, and no event reaches this object after.
HallLinkChannelState::~HallLinkChannelState() { EndLink(); }

void HallLinkChannelState::OnAction() {
  DV_CHECK_THREAD(uiThread(), "HallLinkChannelState");
  if (rules_.gate == HallActionGate::kStartAtOnce) linked_ = true;
  if (linked_) {
    WriteLog(L"%s on action succ. ", rules_.actionTag);
    if (rules_.reportsHardwareOnStart) host().ReportHardwareInfo();
    host().StartProgram();
    return;
  }
  WriteLog(L"%s on action failed then try later. ", rules_.actionTag);
  if (rules_.gate == HallActionGate::kWaitOrEndWhenLost) {
    // A link that failed already is told to the window as lost, whose reactions decide; one still
    // connecting is waited for.
    PostToLauncherWnd(broken_ ? kHallLostMessage : kRetryMessage, 0);
  } else if (!broken_) {
    PostToLauncherWnd(kRetryMessage, 0);
  }
}

void HallLinkChannelState::OnExitApp() {
  DV_CHECK_THREAD(uiThread(), "HallLinkChannelState");
  if (rules_.lastWordWait.count() == 0 || !linked_ || !connection_) return;
  SayLastWord();
  // The process ends right after this: the last word must be out before the link goes.
  if (!connection_->CloseAndWait(rules_.lastWordWait)) WriteLog(L"%s", rules_.lastWordLostLog);
}

bool HallLinkChannelState::StartLink(const std::function<std::unique_ptr<HallConnection>(HallLinkEvents)>& connect) {
  DV_CHECK_THREAD(uiThread(), "HallLinkChannelState");
  connection_ = connect({[this](bool ok) { OnLinkConnected(ok); },
                         [this](const std::string& message) { OnHallMessage(message); }, [this] { OnLinkClosed(); }});
  return connection_ != nullptr;
}

bool HallLinkChannelState::SendToHall(const std::string& message) {
  DV_CHECK_THREAD(uiThread(), "HallLinkChannelState");
  return connection_ && connection_->Send(message);
}

void HallLinkChannelState::SetLinked(bool linked) {
  DV_CHECK_THREAD(uiThread(), "HallLinkChannelState");
  linked_ = linked;
  if (linked) broken_ = false;
}

void HallLinkChannelState::ReportHallResult() { PostToLauncherWnd(kHallResultMessage, linked_ ? 1 : 0); }

void HallLinkChannelState::OnLinkConnected(bool ok) {
  DV_CHECK_THREAD(uiThread(), "HallLinkChannelState");
  WriteLog(L"%s", rules_.connectedLog);
  if (rules_.linkedOnConnect) {
    linked_ = ok;
    broken_ = false;
  }
  OnLinkUp();
  if (rules_.linkedOnConnect) ReportHallResult();
}

void HallLinkChannelState::OnLinkClosed() {
  DV_CHECK_THREAD(uiThread(), "HallLinkChannelState");
  WriteLog(L"%s", rules_.brokenLog);
  const bool wasLinked = linked_;
  broken_ = true;
  linked_ = false;
  OnLinkDown();
  PostToLauncherWnd(kHallLostMessage, wasLinked ? 1 : 0);
}

}  // namespace GAMELAUNCHER
