// The update run on the worker: from the unzip an earlier run left to the result callback.
#pragma once

#include "flow_state.h"
#include "update/flow/launcher_result.h"

namespace GAMELAUNCHER {

// Calls the result callback last and returns what it was handed (101 once the run was stopped).
LauncherResult RunUpdate(FlowState& state);

}  // namespace GAMELAUNCHER
