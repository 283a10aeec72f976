// One attempt of the version query.
#pragma once

#include "flow_state.h"
#include "update/flow/update_info.h"

namespace GAMELAUNCHER {

// GETs the query URL (bounded by the limits) and reads the reply into info. False for a failed
// transfer (logged) and for an unusable reply (warning 104001; a bad package entry is only
// logged). The package-size requests end early when the run is stopped.
bool QueryUpdateInfo(FlowState& state, UpdateInfo& info);

}  // namespace GAMELAUNCHER
