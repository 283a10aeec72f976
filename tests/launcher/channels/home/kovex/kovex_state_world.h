// A KOVEX channel state in a temporary installation, over a loaded browser host stand-in and the
// services stand-in playing the account service, whose routes check the signature of every form,
// and the ad service.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "channels/home/kovex/kovex_channel_state.h"
#include "kit/login_page_host.h"
#include "kit/login_page_state_world.h"
#include "kit/message_pump.h"

namespace kovex_test {

inline constexpr char kAppKey[] = "APPKEY-k41c";
inline constexpr char kAppId[] = "GAME-K1";
inline constexpr char kToken[] = "TOKEN-k1be";

using kit::LoadedBrowserHost;
using kit::PageAnswers;

inline std::string KovexLoginBody(const std::string& userId, long long timestamp, int code = 1000) {
  return nlohmann::json{{"code", code},
                        {"message", "ok"},
                        {"userId", userId},
                        {"accessToken", kToken},
                        {"timestamp", std::to_string(timestamp)}}
      .dump();
}

// The login route, signed over the raw values; an unsigned call gets a 401.
inline nlohmann::json KovexSignedLogin(const nlohmann::json& replies) {
  return {{"method", "POST"},
          {"path", "/w_login.web"},
          {"concatSign",
           {{"key", kAppKey}, {"fields", {"timestamp", "name", "pwd", "gameCode"}}, {"lowerCase", {"name"}}}},
          {"replies", replies}};
}
inline nlohmann::json KovexUnsigned(const std::string& path) {
  return {{"method", "POST"}, {"path", path}, {"replies", {{{"status", 401}, {"body", "unsigned"}}}}};
}

class KovexStateWorld : public kit::LoginPageStateWorld<GAMELAUNCHER::KovexChannelState> {
 public:
  explicit KovexStateWorld(const nlohmann::json& routes = nlohmann::json::array())
      : LoginPageStateWorld({kAppId, kAppKey, "DEVICE-K", "3503", "78"}, routes) {}
};

}  // namespace kovex_test
