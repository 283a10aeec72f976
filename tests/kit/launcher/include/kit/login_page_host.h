// A login-page channel's surroundings in a test: the browser host stand-in copied into the
// installation and loaded (the including target defines DV_BROWSER_HOST_LIBRARY), the page's
// answers as they arrive from any thread, and the host stand-in's record of its calls.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/browser/browser_host.h"
#include "core/app/browser/web_login_bridge.h"
#include "core/base/config/game_config.h"
#include "kit/message_pump.h"
#include "kit/temp_world.h"
#include "support/text/text_conversion.h"

namespace kit {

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
    return PumpUntil([&] {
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

// The record lines of the call that the host stand-in in exeDir wrote.
inline std::vector<nlohmann::json> BrowserHostCalls(const std::string& exeDir, const std::string& call) {
  std::vector<nlohmann::json> lines;
  std::ifstream record(exeDir + "browserSource/brwHostLib.record");
  std::string line;
  while (std::getline(record, line)) {
    const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    if (parsed.is_object() && parsed.value("call", "") == call) lines.push_back(parsed);
  }
  return lines;
}

// How the inherited suite starts a login-page channel's state: its page opens in a host stand-in
// of its own. Specialise kit::ChannelStateStart<State> by deriving from it.
template <class State>
struct LoginPageStateStart {
  static constexpr bool readsVisible = true;
  static bool Init(State& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    static TempWorld world;
    static LoadedBrowserHost browser(world.root() + "/");
    state.UseBridge(browser.bridge);
    return state.Init(nullptr, std::move(config));
  }
};

}  // namespace kit
