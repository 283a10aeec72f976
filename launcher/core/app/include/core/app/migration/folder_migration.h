// The background side of a game-folder move: the copy, its progress and the clean-up.
//
// Threads: Start, Cancel, WaitOutcome and the destructor belong to one owner thread (the UI
// thread). The copy runs on a worker this object owns; while it copies, a progress thread the
// worker owns posts MigrationProgressMessage (wParam files copied, lParam files to copy) to the
// progress window every progressInterval. When the copy ends the worker stops and joins the
// progress thread; after a failure or a cancel it removes what it created in the target (and
// nothing else); then it settles the outcome and posts WM_CLOSE to the progress window; after a
// move it then removes the source entries it copied. The destructor cancels and joins everything.
//
// The worker works on its own copies of the paths; storing the new folder is the owner's job once
// WaitOutcome says kMoved.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "windows.h"

namespace GAMELAUNCHER {

constexpr UINT MigrationProgressMessage = 5025;

// Tests shorten the interval.
struct MigrationLimits {
  std::chrono::milliseconds progressInterval{200};
};

class FolderMigration {
 public:
  enum class Outcome { kNone, kRunning, kMoved, kFailed, kCancelled };

  explicit FolderMigration(MigrationLimits limits = {});
  ~FolderMigration();
  FolderMigration(const FolderMigration&) = delete;
  FolderMigration& operator=(const FolderMigration&) = delete;

  // Waits for a previous run to end, then copies source into target on the worker; a move needs
  // exactly totalCount files copied. progressWnd may be null. False when the worker cannot start.
  bool Start(std::wstring source, std::wstring target, int32_t totalCount, HWND progressWnd);
  // Stops the copy before its next entry; a copy that has already ended is not undone.
  void Cancel();
  // Blocks until the run has an outcome (its clean-up may still be going on); kNone without a run.
  Outcome WaitOutcome();
  int32_t copiedCount() const { return copied_.load(); }

 private:
  void Run(std::wstring source, std::wstring target, int32_t totalCount, HWND progressWnd);
  void PostProgress(HWND progressWnd, int32_t totalCount);
  void Settle(Outcome outcome);

  const MigrationLimits limits_;
  std::atomic<bool> stop_{false};
  std::atomic<int32_t> copied_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  Outcome outcome_ = Outcome::kNone;  // under mutex_
  bool copyEnded_ = false;            // under mutex_
  std::thread worker_;
};

}  // namespace GAMELAUNCHER
