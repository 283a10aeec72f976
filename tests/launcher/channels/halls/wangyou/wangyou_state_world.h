// A WangYou channel state in a temporary installation, over a loaded browser host stand-in and
// the services stand-in playing the account service, whose login and verify routes check the
// signature of every call.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "channels/halls/wangyou/wangyou_channel_state.h"
#include "kit/channel_state_world.h"
#include "kit/login_page_host.h"
#include "kit/message_pump.h"
#include "kit/services_process.h"

namespace wangyou_test {

// kAppKey becomes the config's brand SDK app key, and kSessionKey and kToken go into every login
// reply, so tests can name any of them as the key a SignedRoute checks.
inline constexpr char kAppKey[] = "APPKEY-9d41c";
inline constexpr char kSessionKey[] = "SESSIONKEY-3f2a";
inline constexpr char kToken[] = "TOKEN-71be";

using kit::LoadedBrowserHost;
using kit::PageAnswers;

// Builds the text of a successful login reply: status 0, with a session id and account made from
// the uuid, so uuid "u1" gives sessionId "SID-u1" and account "acc-u1"; loginTs is sent as a
// decimal string, not a number.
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
  // The formSign member carries the key the route's form signature is checked against; replies are
  // what a call that passes gets.
  return {{"method", "POST"}, {"path", path}, {"formSign", {{"key", key}}}, {"replies", replies}};
}
// A single 401 reply with body "unsigned", meant to follow the SignedRoute of the same path.
inline nlohmann::json UnsignedAnswer(const std::string& path) {
  return {{"method", "POST"}, {"path", path}, {"replies", {{{"status", 401}, {"body", "unsigned"}}}}};
}

// Members are built in declaration order, so place exists before services reads place.world.root()
// and before browser reads place.exeDir(); the state is made only by Start.
class WangYouStateWorld {
 public:
  // The routes become the services process's {"routes": [...]} configuration, and brandSdkUrl
  // points at that process so the state's calls reach them; userId starts as "PREVIOUS" so a test
  // can see whether a login replaced it.
  explicit WangYouStateWorld(const nlohmann::json& routes = nlohmann::json::array())
      : services(place.world.root(), nlohmann::json{{"routes", routes}}.dump()) {
    place.WriteCustomData(R"({"wnd_visible":1})");
    config->brandSdkUrl = services.url();
    config->brandSdkAppId = "APP-1";
    config->brandSdkAppKey = kAppKey;
    config->deviceId = "DEVICE-7";
    config->opId = "3501";
    config->gameId = "77";
    config->userId.Set("PREVIOUS");
  }
  // Calls are stopped before Uninit, and only when Start made a state.
  ~WangYouStateWorld() {
    if (state) {
      state->StopCalls();
      state->Uninit();
    }
  }

  // The state is built and bridged before Init; if the browser host did not load, the && skips
  // Init and Start returns false, but the state still exists for the destructor to end.
  bool Start() {
    state = std::make_unique<GAMELAUNCHER::WangYouChannelState>(place.Parts());
    state->UseBridge(browser.bridge);
    return browser.loaded && state->Init(nullptr, config);
  }
  std::string CachePath(const std::string& relative) const { return place.exeDir() + "cache/" + relative; }
  // Keeps the recorded requests whose path matches exactly, in the order services.requests() lists
  // them.
  std::vector<kit::ServicesRequest> RequestsTo(const std::string& path) const {
    std::vector<kit::ServicesRequest> found;
    for (const kit::ServicesRequest& request : services.requests()) {
      if (request.path == path) found.push_back(request);
    }
    return found;
  }
  std::vector<nlohmann::json> HostCalls(const std::string& call) const {
    return kit::BrowserHostCalls(place.exeDir(), call);
  }

  kit::ChannelStateWorld place;
  kit::ServicesProcess services;
  LoadedBrowserHost browser{place.exeDir()};
  std::shared_ptr<GAMELAUNCHER::GameConfig> config = std::make_shared<GAMELAUNCHER::GameConfig>();
  std::unique_ptr<GAMELAUNCHER::WangYouChannelState> state;
};

}  // namespace wangyou_test
