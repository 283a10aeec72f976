// The 360 game hall channel's state (channel id kGameHall360ChannelId). The hall starts the
// launcher with the player's auth_key, uid and extraInfo, which go to the game. Once the game's
// window exists the hall authenticates the player for it: an authenticated player's game comes to
// the front, any other answer closes it. The game's payments open the hall's payment page, and the
// launcher's exit reopens the hall.
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call.
#pragma once

#include <string>

#include "channels/halls/qihoo360_hall/hall360_args.h"
#include "channels/halls/qihoo360_hall/hall360_library.h"
#include "channels/shared/qihoo360_common/qihoo360_channel_state.h"

namespace GAMELAUNCHER {

class GameHall360ChannelState : public Qihoo360ChannelState {
 public:
  explicit GameHall360ChannelState(CommonChannelParts parts = CommonChannelParts());

  // The command line HandleArgs reads; the process's until this is called.
  void UseCommandLine(std::wstring commandLine) { commandLine_ = std::move(commandLine); }

  // The hall's authentication for the game's window.
  void OnGameStarted() override;
  // The "url" of the parameters to the hall's payment page, when it is a web address.
  void Pay(const std::string& paramsJson) override;
  // Reopens the hall.
  void OnExitApp() override;

  // 103 for too few entries, 104 for a needed one missing or empty.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  std::string BuildGameParams() override;

 private:
  // The game's window, or else the first visible one without an owner of its process.
  HWND FindGameWnd() const;

  std::wstring commandLine_;
  Hall360Args args_;
  bool argsValid_ = false;  // set once, by a line with all three values
  Hall360Library hall_;
};

}  // namespace GAMELAUNCHER
