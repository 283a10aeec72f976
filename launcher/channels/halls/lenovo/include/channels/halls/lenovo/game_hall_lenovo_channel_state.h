// The Lenovo hall channel's state (channel id kLenovoChannelId): the 2144 family's state, with the
// player logged in through Lenovo's SDK library instead of a login page. The hall starts the
// launcher with its window's handle and the player's token; the library's answer gives the game
// the player's age, ticket and token.
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call. Init blocks the UI
// thread until the library has answered, at most the reply wait.
#pragma once

#include <chrono>
#include <string>

#include "channels/shared/hall2144_family/hall2144_family_state.h"
#include "channels/halls/lenovo/game_hall_lenovo_web_login.h"
#include "channels/halls/lenovo/lenovo_reply.h"
#include "channels/halls/lenovo/lenovo_sdk_login.h"

namespace GAMELAUNCHER {

class GameHallLenovoChannelState : public Hall2144FamilyState {
 public:
  explicit GameHallLenovoChannelState(CommonChannelParts parts = CommonChannelParts());

  // The link the hall's messages and the game's pages go through; the process's until this is
  // called.
  void UseWebLogin(GameHallLenovoWebLogin& webLogin) { webLogin_ = &webLogin; }
  // The library's full path and how long the login waits for its answer; kLenovoSdkLibraryName
  // beside the executable and kLenovoReplyWait until this is called.
  void UseSdk(std::wstring libraryPath, std::chrono::milliseconds replyWait);

  // The notice that the game ends soon for anti-addiction; the launcher keeps running.
  void OnAntiAddictionExit() override;
  std::string BuildGameParams() override;

 protected:
  HallWebLink& link() override { return *webLogin_; }
  // The hall must name a window that exists.
  bool TakeArgs(const Hall2144Args& args) override;
  // A "retcode" text other than "success" sets the exit code 159; no library, no answer in time or
  // an answer that is no JSON object fail too.
  bool LogIn() override;

 private:
  GameHallLenovoWebLogin* webLogin_;
  std::wstring sdkPath_;
  std::chrono::milliseconds replyWait_;
  LenovoSdkLogin sdk_;
  LenovoReply player_;
};

}  // namespace GAMELAUNCHER
