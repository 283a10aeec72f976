// The Tencent lobby channel's state (channel id kTencentLobbyChannelId). The QQ game lobby starts
// the launcher with the player's id and key, the port of its WebSocket server on this machine and
// a platform key. The state links to the lobby and, while the link is up, passes the lobby's boss
// key and bring-to-top commands to the launcher window and every other command, unchanged, to the
// game; the game's VIP, in-lobby page and payment requests and the launcher's exit go to the lobby.
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call. The link hands its
// events to this thread (HallLinkChannelState).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/halls/tencent_lobby/tencent_lobby_args.h"
#include "channels/halls/tencent_lobby/tencent_lobby_settings.h"
#include "channels/shared/hall_link/hall_link_channel_state.h"
#include "core/base/tasks/ui_tasks.h"

namespace GAMELAUNCHER {

class TencentLobbyChannelState : public HallLinkChannelState {
 public:
  explicit TencentLobbyChannelState(CommonChannelParts parts = CommonChannelParts());
  ~TencentLobbyChannelState() override;

  // The command line HandleArgs reads; the process's until this is called.
  void UseCommandLine(std::wstring commandLine) { commandLine_ = std::move(commandLine); }

  void OnRevGameClosed() override;
  // The notice to restart the game; closing it ends the launcher.
  void OnRevKickedOut() override;
  // Open mode 1 is a page in the lobby; any other opens the "url" as every channel does.
  void OpenUrl(std::string paramsJson, int openMode) override;
  void Pay(const std::string& paramsJson) override;
  // "openVip" goes to the lobby; the rest as for every channel.
  void HandleAcMsg(const std::string& action, const std::string& paramsJson) override;

  // Reads the command line and starts the link; 103 for too few entries, 104 for a missing
  // entry or one that makes no lobby address.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  // The common keys and the service and join links; not wnd_visible: the window always shows.
  bool LoadResource() override;
  std::string BuildGameParams() override;

 private:
  void OnHallMessage(const std::string& text) override;
  // Tells the lobby the game is over.
  void SayLastWord() override;
  // Sends while the link is up; dropped otherwise.
  void SendToLobby(const std::string& text);
  // The lobby's show/hide and to-front requests reach the launcher window coalesced: whatever a
  // flood of them asks, the window gets, once per turn of this thread's loop, the last show/hide
  // and a to-front when one came after it.
  void PostWindowRequests();

  std::wstring commandLine_;
  LobbyArgs args_;
  std::optional<bool> pendingShow_;
  bool pendingToFront_ = false;
  bool windowRequestsPosted_ = false;
  UiTaskOwner tasks_;  // last: the tasks go before what they use
};

}  // namespace GAMELAUNCHER
