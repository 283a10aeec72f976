// A KOVEX channel state in a temporary installation, over a loaded browser host stand-in and the
// services stand-in playing the account service, whose routes check the signature of every form,
// and the ad service.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "channels/home/kovex/kovex_channel_state.h"
#include "kit/channel_state_world.h"
#include "kit/login_page_host.h"
#include "kit/message_pump.h"
#include "kit/services_process.h"
#include "report/ads/ads_report.h"

namespace kovex_test {

// The app key is both the concatSign key of the login route and the config's brandSdkAppKey, so
// the state signs with the same key that the services check.
inline constexpr char kAppKey[] = "APPKEY-k41c";
inline constexpr char kAppId[] = "GAME-K1";
inline constexpr char kToken[] = "TOKEN-k1be";

using kit::LoadedBrowserHost;
using kit::PageAnswers;

// Builds a login reply whose timestamp goes out as a JSON string, so 1700000000 becomes
// "1700000000"; code defaults to 1000 and the access token is always kToken.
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
  // The services compute the sign over timestamp, name, pwd and gameCode in that order under
  // kAppKey, with name in the lowerCase list; the given replies are the route's answers.
  return {{"method", "POST"},
          {"path", "/w_login.web"},
          {"concatSign",
           {{"key", kAppKey}, {"fields", {"timestamp", "name", "pwd", "gameCode"}}, {"lowerCase", {"name"}}}},
          {"replies", replies}};
}
// The route's only reply is a 401 with the body "unsigned", whatever the form carries.
inline nlohmann::json KovexUnsigned(const std::string& path) {
  return {{"method", "POST"}, {"path", path}, {"replies", {{{"status", 401}, {"body", "unsigned"}}}}};
}

// Members are built in declaration order, so place exists before services takes its root, and
// services exists before ads reads its url.
class KovexStateWorld {
 public:
  // The routes reach the services process as the text of {"routes": routes}; by default that is an
  // empty list.
  explicit KovexStateWorld(const nlohmann::json& routes = nlohmann::json::array())
      : services(place.world.root(), nlohmann::json{{"routes", routes}}.dump()) {
    place.WriteCustomData(R"({"wnd_visible":1})");
    config->brandSdkUrl = services.url();
    config->brandSdkAppId = kAppId;
    config->brandSdkAppKey = kAppKey;
    config->deviceId = "DEVICE-K";
    config->opId = "3503";
    config->gameId = "78";
    // The user id starts non-empty, so a test can tell whether a login replaced it.
    config->userId.Set("PREVIOUS");
  }
  // Only a started world has a state to tear down; calls stop before Uninit.
  ~KovexStateWorld() {
    if (state) {
      state->StopCalls();
      state->Uninit();
    }
  }

  // The bridge is handed over before Init; if the browser host did not load, Start returns false
  // without calling Init.
  bool Start() {
    state = std::make_unique<GAMELAUNCHER::KovexChannelState>(place.Parts(), &ads);
    state->UseBridge(browser.bridge);
    return browser.loaded && state->Init(nullptr, config);
  }
  std::string CachePath(const std::string& relative) const { return place.exeDir() + "cache/" + relative; }
  // Keeps every recorded request whose path matches exactly, in the order the services saw them.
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
  // The ad report posts to the services' url, which is why ads is declared after services.
  GAMELAUNCHER::AdsReport ads{GAMELAUNCHER::AdsSettings{services.url(), 1, std::chrono::milliseconds(10)}};
  LoadedBrowserHost browser{place.exeDir()};
  std::shared_ptr<GAMELAUNCHER::GameConfig> config = std::make_shared<GAMELAUNCHER::GameConfig>();
  std::unique_ptr<GAMELAUNCHER::KovexChannelState> state;
};

}  // namespace kovex_test
