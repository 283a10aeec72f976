/*
 * The process-wide exit code. It is atomic so any thread may store or read it, and it holds
 * kExitUnset until something stores a code.
 */
#include "core/app/app/exit_codes.h"

namespace GAMELAUNCHER {

std::atomic<int32_t> g_exitCode{kExitUnset};

}  // namespace GAMELAUNCHER
