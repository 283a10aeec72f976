// The demo's run of the Epic channel (3747): a channel run with the Epic catalog item and artifact
// in init.dat.
#pragma once

#include <nlohmann/json.hpp>

#include "kit/channel_run.h"

namespace e2e {

class DemoRun : public kit::ChannelRun {
 public:
  // gameScript is the demo game's game_script.json (outside/game).
  explicit DemoRun(nlohmann::json gameScript, bool windowVisible = true);

  // The fields of init.dat that the game gets as they are in its parameters.
  static nlohmann::json GameFields() { return kit::ChannelRun::GameFields("3747"); }
};

}  // namespace e2e
