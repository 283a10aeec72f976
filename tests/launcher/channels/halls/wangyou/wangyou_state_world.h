// A WangYou channel state in a temporary installation, over a loaded browser host stand-in and
// the services stand-in playing the account service, whose login and verify routes check the
// signature of every call.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "channels/halls/wangyou/wangyou_channel_state.h"
#include "core/app/browser/browser_host.h"
#include "core/app/browser/web_login_bridge.h"
#include "kit/channel_state_world.h"
#include "kit/message_pump.h"
#include "kit/services_process.h"
#include "support/text/text_conversion.h"

namespace wangyou_test {

inline constexpr char kAppKey[] = "APPKEY-9d41c";
inline constexpr char kSessionKey[] = "SESSIONKEY-3f2a";
inline constexpr char kToken[] = "TOKEN-71be";

// Copies the host stand-in into the installation and loads it.
struct LoadedBrowserHost {
  explicit LoadedBrowserHost(const std::string& exeDir) : host(GAMELAUNCHER::Utf8ToWide(exeDir)) {
    std::filesystem::create_directories(exeDir + "browserSource");
    std::filesystem::copy_file(DV_BROWSER_HOST_LIBRARY, exeDir + "browserSource/brwHostLib.dll",
                               std::filesystem::copy_options::overwrite_existing);
    loaded = host.Load(nullptr, L"/cache", L"en", false);
  }
  GAMELAUNCHER::BrowserHost host;
  bool loaded = false;
  GAMELAUNCHER::WebLoginBridge bridge{host, L"/opt/game/", [] { return std::string("en"); }};
};

// The page's answers to the commands given, as they arrive from any thread.
class PageAnswers {
 public:
  GAMELAUNCHER::PageReply Reply() {
    return [this](const std::string& text) {
      std::lock_guard<std::mutex> hold(lock_);
      texts_.push_back(text);
      return true;
    };
  }
  // Pumps the UI thread until count answers arrived.
  bool WaitFor(std::size_t count) {
    return kit::PumpUntil([&] {
      std::lock_guard<std::mutex> hold(lock_);
      return texts_.size() >= count;
    });
  }
  std::vector<std::string> texts() const {
    std::lock_guard<std::mutex> hold(lock_);
    return texts_;
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::string> texts_;
};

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

class WangYouStateWorld {
 public:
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
  ~WangYouStateWorld() {
    if (state) {
      state->StopCalls();
      state->Uninit();
    }
  }

  bool Start() {
    state = std::make_unique<GAMELAUNCHER::WangYouChannelState>(place.Parts());
    state->UseBridge(browser.bridge);
    return browser.loaded && state->Init(nullptr, config);
  }
  std::string CachePath(const std::string& relative) const { return place.exeDir() + "cache/" + relative; }
  std::vector<kit::ServicesRequest> RequestsTo(const std::string& path) const {
    std::vector<kit::ServicesRequest> found;
    for (const kit::ServicesRequest& request : services.requests()) {
      if (request.path == path) found.push_back(request);
    }
    return found;
  }
  // The host stand-in's record lines of the call.
  std::vector<nlohmann::json> HostCalls(const std::string& call) const {
    std::vector<nlohmann::json> lines;
    std::ifstream record(place.exeDir() + "browserSource/brwHostLib.record");
    std::string line;
    while (std::getline(record, line)) {
      const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
      if (parsed.is_object() && parsed.value("call", "") == call) lines.push_back(parsed);
    }
    return lines;
  }

  kit::ChannelStateWorld place;
  kit::ServicesProcess services;
  LoadedBrowserHost browser{place.exeDir()};
  std::shared_ptr<GAMELAUNCHER::GameConfig> config = std::make_shared<GAMELAUNCHER::GameConfig>();
  std::unique_ptr<GAMELAUNCHER::WangYouChannelState> state;
};

}  // namespace wangyou_test
