// The Microsoft Store channel's state (channel id kMicrosoftStoreChannelId), a browser-mode channel:
// it takes no arguments. At start-up it offers the platform's desktop client when one is installed
// (the launcher then ends with 151, without the failure box); otherwise it opens the channel's page
// in the browser host, which delivers the player's record (code 0) and a cookie, and asks for the
// launcher window (code 2), whose start runs the update and the game. A page closed (code 1) ends
// the run with 159. A payment error of the game shows the desktop-client window (one at a time):
// code "2" only to a process whose token lists more privileges than a standard user's.
//
// Threads: UI thread (the browser host's handlers run there too).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/store/ms_store/microsoft_store_web_bridge.h"
#include "channels/store/ms_store/ms_store_settings.h"
#include "core/app/browser/user_msg.h"
#include "core/app/state/common_channel_state.h"

namespace GAMELAUNCHER {

class MicrosoftStoreChannelState : public CommonChannelState {
 public:
  explicit MicrosoftStoreChannelState(CommonChannelParts parts = CommonChannelParts());

  // The command line HandleArgs reads instead of the process's.
  void UseCommandLine(std::wstring commandLine) { commandLine_ = std::move(commandLine); }
  // The page's bridge; null: the process's.
  void UseWebBridge(MicrosoftStoreWebBridge* bridge) { bridge_ = bridge; }

  // With the page's record: starts the update and the game; without it nothing starts.
  void OnAction() override;
  void OnRevGameClosed() override;
  // The notice that the token is no longer valid, also without a visible window; closing it ends
  // the game, then the launcher.
  void OnRevKickedOut() override;
  // The game's addresses are not opened in this channel.
  void OpenUrl(std::string paramsJson, int openMode) override;
  // {"cmd":"payerror","microsoftpaycode":"<code>"}: the desktop-client window (OnPayError).
  void Pay(const std::string& paramsJson) override;

  // No arguments allowed: the desktop-client offer, then the page.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  // The base keys and the two button rectangles.
  bool LoadResource() override;
  std::string BuildGameParams() override;

  // The desktop client when the player takes it (false: the run ends), else the page (true).
  bool OpenStorePage();
  // The page's handlers. Code 0 keeps the record, 1 ends the run with 159, 2 asks for the launcher
  // window. Always false.
  bool OnWebLoginResult(const int& code, const std::string& text, const QLKITDLL::tag_userMsg& record);
  // Keeps the cookie; true.
  bool OnWebCookie(const std::string& name, const std::string& value);
  // codeIs2: only for a process with more than a standard user's privileges. Each error that
  // passes opens a window of its own, beside those still open.
  void OnPayError(bool codeIs2);

 private:
  MicrosoftStoreWebBridge& bridge() const { return bridge_ ? *bridge_ : MicrosoftStoreWebBridge::GetInstance(); }

  std::optional<std::wstring> commandLine_;
  MicrosoftStoreWebBridge* bridge_ = nullptr;
  QLKITDLL::tag_userMsg userMsg_;
  bool loggedIn_ = false;
  std::string cookie_;
};

// The privileges the process's token lists; nothing when the token cannot be read.
std::optional<unsigned> ProcessPrivilegeCount();

}  // namespace GAMELAUNCHER
