// A login-page channel's state in a temporary installation, over a loaded browser host stand-in
// and the services stand-in playing the channel's account service (its routes) and the ad
// service. The including target defines DV_BROWSER_HOST_LIBRARY.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/config/game_config.h"
#include "kit/channel_state_world.h"
#include "kit/login_page_host.h"
#include "kit/services_process.h"
#include "report/ads/ads_report.h"

namespace kit {

// The configuration's values a login-page channel's account calls sign and send.
struct LoginPageAccount {
  std::string appId;
  std::string appKey;
  std::string deviceId;
  std::string opId;
  std::string gameId;
};

template <class State>
class LoginPageStateWorld {
 public:
  LoginPageStateWorld(const LoginPageAccount& account, const nlohmann::json& routes)
      : services(place.world.root(), nlohmann::json{{"routes", routes}}.dump()) {
    place.WriteCustomData(R"({"wnd_visible":1})");
    config->brandSdkUrl = services.url();
    config->brandSdkAppId = account.appId;
    config->brandSdkAppKey = account.appKey;
    config->deviceId = account.deviceId;
    config->opId = account.opId;
    config->gameId = account.gameId;
    config->userId.Set("PREVIOUS");
  }
  ~LoginPageStateWorld() {
    if (state) {
      state->StopCalls();
      state->Uninit();
    }
  }

  bool Start() {
    state = std::make_unique<State>(place.Parts(), &ads);
    state->UseBridge(browser.bridge);
    return browser.loaded && state->Init(nullptr, config);
  }
  std::string CachePath(const std::string& relative) const { return place.exeDir() + "cache/" + relative; }
  std::vector<ServicesRequest> RequestsTo(const std::string& path) const { return services.requestsTo(path); }
  std::vector<nlohmann::json> HostCalls(const std::string& call) const {
    return BrowserHostCalls(place.exeDir(), call);
  }

  ChannelStateWorld place;
  ServicesProcess services;
  GAMELAUNCHER::AdsReport ads{GAMELAUNCHER::AdsSettings{services.url(), 1, std::chrono::milliseconds(10)}};
  LoadedBrowserHost browser{place.exeDir()};
  std::shared_ptr<GAMELAUNCHER::GameConfig> config = std::make_shared<GAMELAUNCHER::GameConfig>();
  std::unique_ptr<State> state;
};

}  // namespace kit
