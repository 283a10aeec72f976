// The update run's signal to the progress handlers of one configuration: set when the run (or
// the runtime patch) they show has ended or was stopped, cleared when a new one begins. It starts
// set. The same configuration always gives the same event, from any thread.
#pragma once

#include <memory>

#include "core/base/config/game_config.h"
#include "segdl/event.h"

namespace GAMELAUNCHER {

std::shared_ptr<segdl::Event> ProgressStopOf(const std::shared_ptr<GameConfig>& config);

}  // namespace GAMELAUNCHER
