// The XinYou173 login page for a state in the test's process: the browser-window stand-in placed
// in a temporary folder of its own with a script, its holder, and the hall's web login over it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "channels/halls/xinyou173/xinyou173_web_login.h"
#include "core/app/browser/browser_wnd_host.h"

namespace xinyou173_test {

class LoginPage {
 public:
  // script: nothing places no library, so the holder has none.
  explicit LoginPage(const std::string* script);
  // Removes the folder once the holder has let the library go.
  ~LoginPage();
  LoginPage(const LoginPage&) = delete;
  LoginPage& operator=(const LoginPage&) = delete;

  // The recorded calls of that name, without process ids.
  std::vector<nlohmann::json> Calls(const std::string& name) const;
  // Every recorded call and event name, in order.
  std::vector<std::string> Names() const;

  const std::string folder;  // before the holder, which loads the library from it
  GAMELAUNCHER::BrowserWndHost host;
  GAMELAUNCHER::XinYou173WebLogin login{host};
};

struct PageAnswer {
  int code;
  std::string text;
};
// A login page that calls the login callback once per answer, in order, before it returns.
std::string PageAnswers(const std::vector<PageAnswer>& answers);

}  // namespace xinyou173_test
