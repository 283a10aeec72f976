/*
 * Moves a folder in the background. Start launches a worker that copies with CopyFolder and, when
 * given a window, a second thread that posts progress. The worker decides the outcome, undoes an
 * incomplete copy, closes the progress window and publishes the result under mutex_. It then posts
 * Report through reports_. Report, run from there or from Finish, joins the worker and hands the
 * outcome to the end handler once. After a move, Report reuses worker_ for a thread that deletes
 * the source. Cancel only sets the stop flag.
 */
#include "core/app/migration/folder_migration.h"

#include <system_error>
#include <utility>

#include "core/base/tasks/thread_timer.h"

namespace GAMELAUNCHER {

FolderMigration::FolderMigration(MigrationLimits limits) : limits_(std::move(limits)) {}

// Cancel first, so a running copy ends at its next entry; the join may then wait for either the
// copy or the source deletion.
FolderMigration::~FolderMigration() {
  Cancel();
  if (worker_.joinable()) worker_.join();
}

bool FolderMigration::Start(std::wstring source, std::wstring target, int32_t totalCount, HWND progressWnd,
                            EndHandler onEnd) {
  // Joins any earlier run and delivers its pending report before the fields below are reset for
  // the new run.
  Finish();
  if (!reports_) {
    try {
      reports_ = std::make_unique<ThreadTimer>();
    } catch (unsigned long) {
      outcome_ = Outcome::kFailed;
      return false;
    }
  }
  stop_ = false;
  copied_ = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Reset under the lock because the progress thread and Report read these under it.
    copyEnded_ = false;
    ended_.reset();
  }
  outcome_ = Outcome::kRunning;
  onEnd_ = std::move(onEnd);
  try {
    worker_ = std::thread(&FolderMigration::Run, this, std::move(source), std::move(target), totalCount, progressWnd);
  } catch (const std::system_error&) {
    outcome_ = Outcome::kFailed;
    onEnd_ = nullptr;
    return false;
  }
  return true;
}

void FolderMigration::Cancel() { stop_ = true; }

void FolderMigration::Finish() {
  // The second join waits for the source-deletion thread that Report may have started, so Finish
  // returns only after the whole move.
  if (worker_.joinable()) worker_.join();
  Report();
  if (worker_.joinable()) worker_.join();
}

void FolderMigration::Report() {
  std::optional<Outcome> ended;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping ended_ out makes the report happen once, even when both Finish and the posted
    // Report run.
    ended.swap(ended_);
  }
  if (!ended) return;                      // reported already, or still copying
  // Joining frees worker_ for the deletion thread started below.
  if (worker_.joinable()) worker_.join();  // its last step was to post this report
  outcome_ = *ended;
  EndHandler onEnd = std::move(onEnd_);
  onEnd_ = nullptr;
  if (onEnd) onEnd(*ended);
  if (*ended != Outcome::kMoved) return;
  // The handler has stored the new folder: the old one may go now.
  try {
    // The thread gets its own copies of the record and source, so it does not touch members that a
    // later Start resets.
    worker_ = std::thread([record = std::move(record_), source = std::move(source_)] { CompleteMove(record, source); });
  } catch (const std::system_error&) {
    // The old folder stays.
  }
}

void FolderMigration::PostProgress(HWND progressWnd, int32_t totalCount) {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Returns as soon as copyEnded_ is set; otherwise it posts every progressInterval. Example:
      // 250 of 1000 files copied posts WPARAM 250, LPARAM 1000.
      if (changed_.wait_for(lock, limits_.progressInterval, [this] { return copyEnded_; })) return;
    }
    // With no positive total the thread only waits and never posts.
    if (totalCount > 0) {
      PostMessageW(progressWnd, MigrationProgressMessage, static_cast<WPARAM>(copied_.load()),
                   static_cast<LPARAM>(totalCount));
    }
  }
}

void FolderMigration::Run(std::wstring source, std::wstring target, int32_t totalCount, HWND progressWnd) {
  std::thread progress;
  if (progressWnd != nullptr) {
    try {
      progress = std::thread(&FolderMigration::PostProgress, this, progressWnd, totalCount);
    } catch (const std::system_error&) {
      // The copy goes on without progress texts.
    }
  }
  CopyRecord record;
  const CopyResult result = CopyFolder(source, target, stop_, copied_, limits_.chunkCopied, record);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock so the waiting predicate cannot miss it; the notify follows the unlock.
    copyEnded_ = true;
  }
  changed_.notify_all();
  if (progress.joinable()) progress.join();

  Outcome outcome = Outcome::kFailed;
  // Only a complete copy whose file count matches the earlier count is a move. Example: totalCount
  // 120 with 118 copied gives kFailed, and that copy is undone.
  if (result == CopyResult::kCopied && copied_.load() == totalCount) outcome = Outcome::kMoved;
  if (result == CopyResult::kStopped) outcome = Outcome::kCancelled;
  if (outcome != Outcome::kMoved) UndoCopy(record);
  // The progress window is closed whatever the outcome, before the report is published.
  if (progressWnd != nullptr) PostMessageW(progressWnd, WM_CLOSE, 0, 0);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The record, source and outcome are published together, so Report sees all of them or none.
    record_ = std::move(record);
    source_ = std::move(source);
    ended_ = outcome;
  }
  // When the owner's window is gone the report waits for Finish, or is dropped.
  reports_->Post(0, [this] { Report(); });
}

}  // namespace GAMELAUNCHER
