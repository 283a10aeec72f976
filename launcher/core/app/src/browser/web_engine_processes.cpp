/*
 * Calls KillProcessByName kWebEngineCopiesEnded times for the web engine's process name. The
 * settling variant then sleeps for kWebEngineSettle.
 */
#include "core/app/browser/web_engine_processes.h"

#include <thread>

#include "support/shell/process_control.h"

namespace GAMELAUNCHER {

void EndWebEngines() {
  for (int i = 0; i < kWebEngineCopiesEnded; ++i) KillProcessByName(kWebEngineProcessName);
}

void EndWebEnginesAndSettle() {
  EndWebEngines();
  std::this_thread::sleep_for(kWebEngineSettle);
}

}  // namespace GAMELAUNCHER
