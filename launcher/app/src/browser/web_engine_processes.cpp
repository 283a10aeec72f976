/*
 * Kills the web engine processes started from the executable folder. The settle variant then
 * blocks the calling thread for kWebEngineSettle.
 */
#include "core/app/browser/web_engine_processes.h"

#include <thread>

#include "support/shell/process_at_path.h"

namespace GAMELAUNCHER {

void EndWebEngines(const std::wstring& exeDir) { KillProcessesAtPath(kWebEngineProcessName, exeDir); }

void EndWebEnginesAndSettle(const std::wstring& exeDir) {
  EndWebEngines(exeDir);
  std::this_thread::sleep_for(kWebEngineSettle);
}

}  // namespace GAMELAUNCHER
