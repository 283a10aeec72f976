/*
 * Runs the game's updater once in check mode on a worker thread. Start launches Run, which waits
 * limits_.pause unless Stop comes first. Run then kills any running updater from installDir,
 * starts it again and waits for it. Stop wakes the pause and joins the thread.
 */
#include "core/app/state/updater_check.h"

#include <system_error>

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

bool UpdaterCheck::Start(const std::wstring& installDir) {
  // thread_ stays joinable after Run returns until Stop joins it, so a second Start needs a Stop
  // in between.
  if (thread_.joinable()) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = false;
  }
  try {
    thread_ = limits_.startThread([this, installDir] { Run(installDir); });
  } catch (const std::system_error& error) {
    WriteLog(L"[common channel] updater check thread not started: %S", error.what());
    return false;
  }
  return thread_.joinable();
}

void UpdaterCheck::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  stopRequested_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void UpdaterCheck::Run(const std::wstring& installDir) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopRequested_.wait_for(lock, limits_.pause, [this] { return stop_; })) return;
  }
  // installDir must end with its separator, since the name is appended directly.
  const std::wstring path = installDir + kUpdaterName;
  if (!PathIsFile(path.c_str())) return;
  WriteLog(L"[Common Channel] start update: %s", path.c_str());
  KillUpdater(kUpdaterName, installDir);
  RunProcessAndWait(path.c_str(), kCheckParameters, installDir.c_str(), false, false, nullptr, nullptr);
}

}  // namespace GAMELAUNCHER
