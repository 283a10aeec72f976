/*
 * Runs the updater once on a worker thread. After a pause, it ends any copy already running from
 * the install folder, then starts the updater with the check switch and waits for it to finish.
 * Stop requests the worker to stop and then joins it.
 */
#include "core/app/state/updater_check.h"

#include <utility>

#include "core/app/state/updater_kill.h"
#include "support/files/file_existence.h"
#include "support/log/launcher_log.h"
#include "support/shell/process_launch.h"

namespace GAMELAUNCHER {
namespace {

constexpr const wchar_t* kUpdaterName = L"mqPatchr.exe";
// The blanks around the switch are part of what the updater is given.
constexpr const wchar_t* kCheckParameters = L" /frupgrade=2 ";

}  // namespace

UpdaterCheck::UpdaterCheck(UpdaterCheckLimits limits)
    : pause_(limits.pause), worker_({L"updater check", std::chrono::seconds(2), std::move(limits.startThread)}) {}

bool UpdaterCheck::Start(const std::wstring& installDir) {
  return worker_.Start([this, installDir] { Run(installDir); });
}

void UpdaterCheck::Stop() {
  worker_.RequestStop();
  worker_.Join();
}

void UpdaterCheck::Run(const std::wstring& installDir) {
  // WaitFor returns true once a stop is requested, so a Stop during the pause ends the run before
  // the updater is touched.
  if (worker_.signal().WaitFor(pause_)) return;
  const std::wstring path = installDir + kUpdaterName;
  if (!PathIsFile(path.c_str())) return;
  WriteLog(L"[Common Channel] start update: %s", path.c_str());
  KillUpdater(kUpdaterName, installDir);
  RunProcessAndWait(path.c_str(), kCheckParameters, installDir.c_str(), false, false, nullptr, nullptr);
}

}  // namespace GAMELAUNCHER
