// The script of the host stand-in (format in README.md).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/app/browser/user_msg.h"

namespace browser_stand_in {

struct PageCommand {
  std::string command;
  std::string arguments;
  bool awaitReply = false;  // the next command waits for this one's reply
  std::string replyHas;     // when the reply lacks this text, otherwise is sent instead of the rest
  std::vector<PageCommand> otherwise;
};

// What the host's login window does, in order.
struct LoginWindowStep {
  enum class Kind { Login, Cookie };
  Kind kind = Kind::Login;
  int code = 0;
  std::string text;
  QLKITDLL::tag_userMsg record;
  std::string name;
  std::string value;
};

struct HostScript {
  bool create = true;          // CreateBrowserDllObj hands out the object
  int init = 0;                // what Init answers
  bool loopUntilIdle = false;  // RunLoop also ends when the pages have nothing left to do
  std::vector<PageCommand> loginPage;
  std::vector<PageCommand> reloadedPage;  // sent again by a login page the launcher navigated
  bool loginWndOpens = true;  // OpenLoginWnd opens its window and runs loginWnd
  std::vector<LoginWindowStep> loginWnd;
};

// Throws ScriptError.
HostScript ParseHostScript(const nlohmann::json& script);

}  // namespace browser_stand_in
