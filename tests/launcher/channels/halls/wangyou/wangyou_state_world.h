// A WangYou channel state in a temporary installation, over a loaded browser host stand-in and
// the services stand-in playing the account service, whose login and verify routes check the
// signature of every call.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "channels/halls/wangyou/wangyou_channel_state.h"
#include "kit/login_page_host.h"
#include "kit/login_page_state_world.h"
#include "kit/message_pump.h"

namespace wangyou_test {

inline constexpr char kAppKey[] = "APPKEY-9d41c";
inline constexpr char kSessionKey[] = "SESSIONKEY-3f2a";
inline constexpr char kToken[] = "TOKEN-71be";

using kit::LoadedBrowserHost;
using kit::PageAnswers;

inline std::string LoginReplyBody(const std::string& uuid, long long loginTs) {
  return nlohmann::json{{"status", 0},
                        {"desc", "ok"},
                        {"data",
                         {{"sessionId", "SID-" + uuid},
                          {"sessionKey", kSessionKey},
                          {"uuid", uuid},
                          {"token", kToken},
                          {"username", "player"},
                          {"account", "acc-" + uuid},
                          {"loginTs", std::to_string(loginTs)}}}}
      .dump();
}

// A signed route of the account service and, after it, what answers an unsigned call.
inline nlohmann::json SignedRoute(const std::string& path, const std::string& key, const nlohmann::json& replies) {
  return {{"method", "POST"}, {"path", path}, {"formSign", {{"key", key}}}, {"replies", replies}};
}
inline nlohmann::json UnsignedAnswer(const std::string& path) {
  return {{"method", "POST"}, {"path", path}, {"replies", {{{"status", 401}, {"body", "unsigned"}}}}};
}

class WangYouStateWorld : public kit::LoginPageStateWorld<GAMELAUNCHER::WangYouChannelState> {
 public:
  explicit WangYouStateWorld(const nlohmann::json& routes = nlohmann::json::array())
      : LoginPageStateWorld({"APP-1", kAppKey, "DEVICE-7", "3501", "77"}, routes) {}
};

}  // namespace wangyou_test
