// How an update run ended; the launcher core turns it into starting the game, a retry button, a
// new run or an update-failure message. Both update handlers report it.
#pragma once

#include <cstdint>

namespace GAMELAUNCHER {

enum LauncherResult : int32_t {
  LR_SUCCESS = 0,            // downloaded and installed what was needed
  LR_PENDING = 100,          // the runtime patch's starting value, when none of its steps set another
  LR_STOPPED = 101,          // Stop was called during the run
  LR_CHECK_FAILED = 102,     // the version query failed on every attempt
  LR_UP_TO_DATE = 103,       // the installed version is current and nothing is to be added
  LR_DOWNLOAD_FAILED = 104,  // a download failed for good
  LR_INSTALL_FAILED = 105,   // an unzip or install step failed
  LR_DOWNLOAD_RETRY = 106,   // the full package failed, at most the third time in this process
};

}  // namespace GAMELAUNCHER
