// The background side of a game-folder move: the copy, its progress, undoing it, and the report
// of its end to the owner thread.
//
// Threads: everything public belongs to one owner thread (the UI thread), which pumps window
// messages. The copy runs on a worker this object owns; while it copies, a progress worker the
// copy owns posts MigrationProgressMessage (wParam files copied, lParam files to copy) to the
// progress window every progressInterval. When the copy ends the worker stops and joins the
// progress worker, undoes a failed or cancelled copy, posts WM_CLOSE to the progress window and
// reports the end to the owner thread (a UI task), where the end handler then runs from the
// message loop. Nothing on the owner thread waits for a copy to end: Cancel only asks the worker
// to stop, which the copy looks at before each entry and between the chunks of a file, so the
// joins (Finish, the next Start, the destructor) wait at most for a chunk and the clean-up.
//
// After a move the copied source is removed on the worker, and only once the end handler has run
// on the owner thread (it stores the new folder): a run whose report never ran, because its owner
// went first, leaves the game in both folders.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/app/migration/folder_copy.h"
#include "core/base/tasks/ui_tasks.h"
#include "support/threads/owned_worker.h"
#include "windows.h"

namespace GAMELAUNCHER {

constexpr UINT MigrationProgressMessage = 5025;

// Tests shorten the interval, and may hold the copy after a chunk of a file (chunkCopied runs on
// the worker).
struct MigrationLimits {
  std::chrono::milliseconds progressInterval{200};
  std::function<void()> chunkCopied;
};

class FolderMigration {
 public:
  enum class Outcome { kNone, kRunning, kMoved, kFailed, kCancelled };
  // Runs on the owner thread with the run's outcome; it must not start a run itself.
  using EndHandler = std::function<void(Outcome outcome)>;

  explicit FolderMigration(MigrationLimits limits = {});
  // Cancels and joins; a report that has not run yet is dropped.
  ~FolderMigration();
  FolderMigration(const FolderMigration&) = delete;
  FolderMigration& operator=(const FolderMigration&) = delete;

  // Finishes a previous run, then copies source into target on the worker; a move needs exactly
  // totalCount files copied. progressWnd may be null. False when the run cannot start: its
  // outcome is then kFailed at once and onEnd is not called.
  bool Start(std::wstring source, std::wstring target, int32_t totalCount, HWND progressWnd, EndHandler onEnd);
  // Stops the copy at its next entry or chunk; a copy that has already ended is not undone.
  void Cancel();
  // Waits for the worker, runs a report that has not run yet, and waits for the removal of the
  // source that follows a move. Afterwards no thread of this object runs.
  void Finish();
  // The last run's outcome as reported here: kRunning until its report has run, kNone before any.
  Outcome outcome() const { return outcome_; }
  int32_t copiedCount() const { return copied_.load(); }

 private:
  void Run(std::wstring source, std::wstring target, int32_t totalCount, HWND progressWnd);
  void PostProgress(const StopSignal& copyEnded, HWND progressWnd, int32_t totalCount);
  // On the owner thread: hands the worker's outcome, once, to the end handler.
  void Report();

  const MigrationLimits limits_;
  std::atomic<int32_t> copied_{0};
  std::mutex mutex_;
  std::optional<Outcome> ended_;  // under mutex_: the worker's outcome, not reported yet
  CopyRecord record_;             // the worker's, handed over with ended_
  std::wstring source_;           // likewise
  Outcome outcome_ = Outcome::kNone;
  EndHandler onEnd_;
  std::unique_ptr<UiTaskOwner> reports_;  // runs the reports on the owner thread
  // The copy, then the removal of a moved source; its stop request is the copy's stop flag.
  OwnedWorker worker_{{L"folder migration", std::chrono::seconds(5), nullptr}};
};

}  // namespace GAMELAUNCHER
