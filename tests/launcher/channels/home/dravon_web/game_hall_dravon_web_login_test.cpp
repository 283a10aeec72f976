// The Dravon hall's web login over the browser-window library, against the real stand-in.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "channels/home/dravon_web/game_hall_dravon_web_login.h"
#include "kit/hall_stand_ins.h"
#include "web_hall_login_window.h"

namespace GAMELAUNCHER {
namespace {

using nlohmann::json;

TEST(DravonWebLogin, OpensItsLoginPageWithBothCallbacksInPlace) {
  // The script logs in with code 0 as u1 and then calls the close callback with a and b, both
  // before OpenLoginPage returns.
  web_hall_test::LoginWindow<GameHallDravonWebLogin> window(
      R"({"loginPage": [{"login": {"code": 0, "message": "page", "user": {"user_id": "u1"}}}, {"close": ["a", "b"]}]})");
  // Each heard line joins the callback's arguments with spaces: the code, message and user id,
  // then the two close values.
  EXPECT_EQ(window.OpenAndHear("https://dravon.example/login?game=408"), (std::vector<std::string>{"login 0 page u1", "close a b"}));
  const std::vector<json> record = kit::BrowserWndRecord(window.folder);
  // The order checks that both callbacks are in place before OpenLoginPage, which sits at index 4
  // and carries the address.
  ASSERT_EQ(web_hall_test::Names(record),
            (std::vector<std::string>{"getInstance", "Init", "SetLoginCallback", "SetCloseCallback", "OpenLoginPage",
                                      "Login", "Close"}));
  EXPECT_EQ(record[4]["url"], "https://dravon.example/login?game=408");
}

}  // namespace
}  // namespace GAMELAUNCHER
