// The script of the window stand-in (format in README.md).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/base/records/pf_user_info.h"

namespace browser_stand_in {

// What a login window or page does before it returns, in order.
struct LoginStep {
  enum class Kind { Login, Close };
  Kind kind = Kind::Login;
  int code = 0;
  std::string message;
  QLKITDLL::tagPFUserInfo user;
  std::string first;
  std::string second;
};

struct WndScript {
  bool create = true;  // getInstance hands out the object
  std::vector<LoginStep> loginPage;
  std::vector<LoginStep> loginWnd;
};

// Throws ScriptError.
WndScript ParseWndScript(const nlohmann::json& script);

}  // namespace browser_stand_in
