// The self-updater check: after a pause, ends this installation's running mqPatchr.exe and
// starts the one beside the executable again with " /frupgrade=2 ", hidden, without waiting.
// The check runs on a worker the object owns; Stop (or the destructor) cuts the pause short and
// joins it, so the check never outlives its channel state.
//
// Threads: Start and Stop on the owner's thread.
#pragma once

#include <chrono>
#include <string>

#include "support/threads/owned_worker.h"

namespace GAMELAUNCHER {

struct UpdaterCheckLimits {
  std::chrono::milliseconds pause{2000};
  ThreadStarter startThread = nullptr;  // empty: std::thread
};

class UpdaterCheck {
 public:
  explicit UpdaterCheck(UpdaterCheckLimits limits = UpdaterCheckLimits());
  UpdaterCheck(const UpdaterCheck&) = delete;
  UpdaterCheck& operator=(const UpdaterCheck&) = delete;

  // installDir: the executable's folder with its trailing separator. False when the thread could
  // not be started or a check already runs.
  bool Start(const std::wstring& installDir);
  // A check still in its pause ends without doing anything.
  void Stop();

 private:
  void Run(const std::wstring& installDir);

  const std::chrono::milliseconds pause_;
  OwnedWorker worker_;
};

}  // namespace GAMELAUNCHER
