// The account binding the game asks for with "Steam_LoginBind": the user-types request to the
// platform's account-union service, then either the bound account reported to the game or the
// binding window (bind or upgrade mode), whose submits send the bind or upgrade request. The
// outcome reaches the game through the result callback; code -100 means the player closed the
// game from the window.
//
// One binding runs at a time: each keeps its own copy of its context, and a second one asked for
// meanwhile is refused (an open window comes to the front). Each request runs on a thread of its
// own; a new one stops the one before without waiting for it, and the one stopped answers no one.
// Results reach the UI thread through the client's task owner, and a result that arrives after the
// window closed is dropped. The bind and upgrade posts are sent again only when no connection was
// made, so the service never takes one of them twice.
//
// Threads: UI thread; StopRequests and the destructor stop the requests at once and join them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "channels/store/steam/account_bind_replies.h"
#include "channels/store/steam/bind_vtv_wnd.h"
#include "core/base/tasks/replacing_requests.h"
#include "core/base/tasks/ui_tasks.h"
#include "windows.h"

namespace GAMELAUNCHER {

struct BindContext {
  HWND gameWnd = nullptr;  // the binding window's parent
  std::string opId;
  std::string gameId;
  std::string ticket;
  std::string officialWebUrl;
};

using BindResultCallback = std::function<void(int code, const std::string& data)>;
// The result with which the player's "close game" in the binding window ends the game.
inline constexpr int kBindCloseGameCode = -100;

class AccountBindClient : public BindVtvWndOwner {
 public:
  // origin: the account-union service's scheme and host, without a trailing slash.
  AccountBindClient(std::string origin, BindResultCallback onResult);
  ~AccountBindClient() override;
  AccountBindClient(const AccountBindClient&) = delete;
  AccountBindClient& operator=(const AccountBindClient&) = delete;

  // Starts a binding with the user-types request; false (logged) while another one runs.
  bool Start(BindContext context);
  // Closes an open binding window (its result is dropped).
  void CloseWindow();
  // Ends the running requests at once and joins them; their results, queued or not, are dropped
  // and no request starts again.
  void StopRequests();

 private:
  using ReplyHandler = void (AccountBindClient::*)(int requestCode, const std::string& reply);

  bool SendBind(bool isLogin, const std::string& account, const std::string& password,
                const std::string& passwordAgain) override;
  bool SendUpgrade(const std::string& account, const std::string& password) override;
  void CloseGame() override;

  // Posts body to the path on the worker; the handler gets the reply on the UI thread. With
  // onlyUnsent, a failure after a connection was made is not tried again.
  bool Send(const char* path, std::string body, bool onlyUnsent, ReplyHandler handler);
  std::string BodyPrefix() const;
  void OnUserTypesReply(int requestCode, const std::string& reply);
  void OnBindReply(int requestCode, const std::string& reply);
  void OnUpgradeReply(int requestCode, const std::string& reply);
  void ShowResult(const BindResult& result);
  void RunWindow(BindWindowMode mode);

  const std::string origin_;
  const BindResultCallback onResult_;
  std::optional<BindContext> context_;  // while a binding runs
  BindVtvWnd* window_ = nullptr;        // while the binding window is open
  bool stopped_ = false;
  ReplacingRequests requests_;
  UiTaskOwner tasks_;  // last: queued replies go before the rest
};

}  // namespace GAMELAUNCHER
