// What the 2144 hall and the Lenovo hall share, as the state each derives from. The hall starts the
// launcher with its window's handle and the player's token; the state logs the player in during
// Init, each hall its own way, and a login that fails refuses the start. Once the game has
// verified the player the hall's window gets the token, and when the launcher ends after a login
// it gets the exit notice. The game's pages open in the browser-window library.
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call.
#pragma once

#include <string>
#include <utility>

#include "channels/shared/hall2144_family/hall2144_args.h"
#include "channels/shared/hall2144_family/hall_web_link.h"
#include "core/app/state/common_channel_state.h"

namespace GAMELAUNCHER {

class Hall2144FamilyState : public CommonChannelState {
 public:
  // The command line HandleArgs reads; the process's until this is called.
  void UseCommandLine(std::wstring commandLine) { commandLine_ = std::move(commandLine); }

  // Starts the update check and the game: Init succeeds only with the player logged in.
  void OnAction() override;
  void OnRevGameClosed() override;
  // The notice to restart the game; closing it ends the launcher.
  void OnRevKickedOut() override;
  // Hides the launcher, then the hall's window gets the token.
  void OnVerifySuccess() override;
  // After a login the hall's window learns that the launcher ends.
  void OnExitApp() override;
  // Open mode 1 is a web window of the library; any other opens the "url" as every channel does.
  void OpenUrl(std::string paramsJson, int openMode) override;
  // After a login, the "url" of the parameters opens as the hall opens its payment pages.
  void Pay(const std::string& paramsJson) override;
  // 103 for a line that yields nothing; 104 for a line the hall refuses or a login that fails.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  bool LoadResource() override;

 protected:
  explicit Hall2144FamilyState(CommonChannelParts parts);

  virtual HallWebLink& link() = 0;
  // The hall's entries beyond --winid and --token, once those are kept and the hall's window is
  // set; false refuses the line.
  virtual bool TakeArgs(const Hall2144Args& args) = 0;
  // Logs the player in; true once logged in. Called once, with the browser engines ended.
  virtual bool LogIn() = 0;

  const std::wstring& winId() const { return winId_; }
  const std::wstring& token() const { return token_; }

 private:
  std::wstring commandLine_;
  std::wstring winId_;
  std::wstring token_;
  bool loggedIn_ = false;
};

}  // namespace GAMELAUNCHER
