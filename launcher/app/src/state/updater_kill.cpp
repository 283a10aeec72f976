/*
 * Logs one line for each process id that KillProcessesAtPath reports for the given executable name
 * in the given folder.
 */
#include "core/app/state/updater_kill.h"

#include "support/log/launcher_log.h"
#include "support/shell/process_at_path.h"

namespace GAMELAUNCHER {

void KillUpdater(const std::wstring& exeName, const std::wstring& folder) {
  for (const std::uint32_t id : KillProcessesAtPath(exeName, folder)) {
    WriteLog(L"[Common Channel] will kill update exe: %d, path: %s", static_cast<int>(id), (folder + exeName).c_str());
  }
}

}  // namespace GAMELAUNCHER
