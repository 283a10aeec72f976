// The DMM lobby channel's state (channel id kDmmLobbyChannelId). The DMM game player starts the
// launcher with the player's viewer id and a one-time token, which the game gets in its
// parameters. There is no link to keep: the program starts at once. The game's purchase asks and
// pay results are answered with boxes: an accepted purchase tells the game "payOk", a player short
// of points may go to the DMM points page. The requests the Tencent lobby would take to its lobby
// (VIP, in-lobby pages, payments, the exit) have nowhere to go here and are dropped.
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call.
#pragma once

#include <memory>
#include <string>

#include "channels/store/dmm/dmm_args.h"
#include "core/app/state/common_channel_state.h"

namespace GAMELAUNCHER {

class DmmLobbyChannelState : public CommonChannelState {
 public:
  explicit DmmLobbyChannelState(CommonChannelParts parts = CommonChannelParts());

  // The command line HandleArgs reads; the process's until this is called.
  void UseCommandLine(std::wstring commandLine) { commandLine_ = std::move(commandLine); }

  void OnAction() override;
  void OnPaySuccess() override;
  // The player lacks points: the box offers the DMM points page.
  void OnPayFail() override;
  void OnRevGameClosed() override;
  void OnRevKickedOut() override;
  // Open mode 1 (a page in a lobby) is dropped; any other opens the "url" as every channel does.
  void OpenUrl(std::string paramsJson, int openMode) override;
  void Pay(const std::string& /*paramsJson*/) override {}
  // "pay_ask" asks the player; "openVip" is dropped; the rest as for every channel.
  void HandleAcMsg(const std::string& action, const std::string& paramsJson) override;

  // 103 for too few entries, 104 for a missing name.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  // The common keys and the service and join links; not wnd_visible: the window always shows.
  bool LoadResource() override;
  std::string BuildGameParams() override;

 private:
  void AskPurchase(const std::string& params);
  // The modal two-button box; true when the player took its first button.
  bool AskPlayer(const std::wstring& content);

  std::wstring commandLine_;
  DmmArgs args_;
};

}  // namespace GAMELAUNCHER
