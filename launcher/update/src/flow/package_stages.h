// The download stages of the run: the full package or the sub-packages, and one increment.
// Each returns 0 when it may go on, else the run's result.
#pragma once

#include <string>

#include "flow_state.h"
#include "update/flow/update_info.h"

namespace GAMELAUNCHER {

// The full package when the reply has a full url, else the sub-packages in order; a file already
// complete is not fetched again. Ends with the 80012 report of the stage. The full package gets
// one attempt (106 or 104 on failure, by the process's count); a sub-package three (104).
int FetchPackages(FlowState& state, UpdateInfo& info, const std::wstring& downloadDir);

// Downloads one increment (three attempts) unless it is already complete, installs it and records
// its version; 104 when the download failed for good, 105 when the install failed.
int ApplyIncrement(FlowState& state, const UpdateInfo& info, const PackageEntry& entry, const std::wstring& downloadDir,
                   const std::wstring& installDir);

}  // namespace GAMELAUNCHER
