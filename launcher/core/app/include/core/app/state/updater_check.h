// The self-updater check: after a pause, ends this installation's running mqPatchr.exe and
// starts the one beside the executable again with " /frupgrade=2 ", hidden, without waiting.
// The check runs on a thread the object owns; Stop (or the destructor) cuts the pause short and
// joins it, so the check never outlives its channel state.
//
// Threads: Start and Stop on the owner's thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace GAMELAUNCHER {

// Starts a thread running the body; throws std::system_error when no thread can be made, as
// std::thread does.
using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

struct UpdaterCheckLimits {
  std::chrono::milliseconds pause{2000};
  ThreadStarter startThread = [](std::function<void()> body) { return std::thread(std::move(body)); };
};

class UpdaterCheck {
 public:
  explicit UpdaterCheck(UpdaterCheckLimits limits = UpdaterCheckLimits()) : limits_(std::move(limits)) {}
  ~UpdaterCheck() { Stop(); }
  UpdaterCheck(const UpdaterCheck&) = delete;
  UpdaterCheck& operator=(const UpdaterCheck&) = delete;

  // installDir: the executable's folder with its trailing separator. False when the thread could
  // not be started or a check already runs.
  bool Start(const std::wstring& installDir);
  // A check still in its pause ends without doing anything.
  void Stop();

 private:
  void Run(const std::wstring& installDir);

  UpdaterCheckLimits limits_;
  std::mutex mutex_;
  std::condition_variable stopRequested_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace GAMELAUNCHER
