// The browser engine's processes ("qlkitWebEngine.exe") of the current user that the 2144 family
// ends before a login and when the 2144 hall's state goes.
#pragma once

namespace GAMELAUNCHER {

// Ends up to kWebEngineCopiesEnded of them.
void EndWebEngines();
// EndWebEngines, then waits kWebEngineSettle.
void EndWebEnginesAndSettle();

}  // namespace GAMELAUNCHER
