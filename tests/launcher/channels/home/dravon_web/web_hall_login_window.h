// A web hall's login for a state in the test's process: the browser-window stand-in placed in a
// temporary folder of its own with a script, its holder, and the hall's login bridge over it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/app/browser/browser_wnd_host.h"
#include "kit/hall_stand_ins.h"
#include "support/text/text_conversion.h"

namespace web_hall_test {

// What the login page (loginPage) or window (loginWnd) does before its call returns: each step
// {"login": {...}} or {"close": [first, cookie]} (the cookie callback).
inline std::string LoginSteps(const char* opened, const std::vector<nlohmann::json>& steps) {
  nlohmann::json script = nlohmann::json::object();
  script[opened] = steps;
  return script.dump();
}
inline nlohmann::json LoginStep(int code, const nlohmann::json& user = nlohmann::json::object()) {
  return {{"login", {{"code", code}, {"user", user}}}};
}
inline nlohmann::json CookieStep(const std::string& cookie) {
  return {{"close", {"", cookie}}};
}

// Just the "call" and "event" names of a record, in order.
inline std::vector<std::string> Names(const std::vector<nlohmann::json>& record) {
  std::vector<std::string> names;
  for (const nlohmann::json& line : record) names.push_back(line.value("call", line.value("event", "")));
  return names;
}

template <class Bridge>
class LoginWindow {
 public:
  explicit LoginWindow(const std::string& script) : folder(FolderWithLibrary(script)), host(Folder(), nullptr) {}
  ~LoginWindow() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  LoginWindow(const LoginWindow&) = delete;
  LoginWindow& operator=(const LoginWindow&) = delete;

  // Opens the login at the address and returns what its two callbacks heard, in order:
  // "login <code> <message> <user id>" and "close <first> <second>".
  std::vector<std::string> OpenAndHear(const std::string& url) {
    std::vector<std::string> steps;
    login.OpenLogin(
        url,
        [&steps](const int& code, const std::string& message, const QLKITDLL::tagPFUserInfo& user) {
          steps.push_back("login " + std::to_string(code) + " " + message + " " + user.user_id);
          return true;
        },
        [&steps](std::string first, std::string second) {
          steps.push_back("close " + first + " " + second);
          return true;
        });
    return steps;
  }

  // The recorded calls of that name, without process ids.
  std::vector<nlohmann::json> Calls(const std::string& name) const {
    std::vector<nlohmann::json> calls;
    for (const nlohmann::json& line : kit::BrowserWndRecord(folder)) {
      if (line.value("call", "") == name) calls.push_back(line);
    }
    return calls;
  }

  const std::string folder;  // before the holder, which loads the library from it
  GAMELAUNCHER::BrowserWndHost host;
  Bridge login{host};

 private:
  static std::string FolderWithLibrary(const std::string& script) {
    std::string pattern = (std::filesystem::temp_directory_path() / "web-hall-login-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    kit::PlaceBrowserWnd(pattern, script);
    return pattern;
  }
  std::wstring Folder() const { return GAMELAUNCHER::Utf8ToWide(folder + "/"); }
};

// Init of a web hall's state without arguments over a login (opened: "loginPage" or "loginWnd")
// that answers with code 0, as the shared suite starts it.
template <class Bridge, class State, class Config>
bool StartLoggedIn(State& state, Config config, const char* opened) {
  LoginWindow<Bridge> window(LoginSteps(opened, {LoginStep(0, {{"user_id", "u1"}})}));
  state.UseWebLogin(&window.login);
  state.UseCommandLine(L"dvLauncher.exe");
  const bool started = state.Init(nullptr, std::move(config));
  state.UseWebLogin(nullptr);
  return started;
}

}  // namespace web_hall_test
