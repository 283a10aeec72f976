/*
 * Ends the web engine's processes by name, and optionally waits kWebEngineSettle afterwards before
 * returning.
 */
#include "channels/halls/hall2144/web_engine_processes.h"

#include <thread>

#include "channels/halls/hall2144/hall2144_settings.h"
#include "support/shell/process_control.h"

namespace GAMELAUNCHER {

void EndWebEngines() {
  // The kill by name runs kWebEngineCopiesEnded times in a row.
  for (int i = 0; i < kWebEngineCopiesEnded; ++i) KillProcessByName(kWebEngineProcessName);
}

void EndWebEnginesAndSettle() {
  EndWebEngines();
  std::this_thread::sleep_for(kWebEngineSettle);
}

}  // namespace GAMELAUNCHER
