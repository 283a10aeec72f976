/*
 * Runs a folder copy on a worker thread while a second thread posts progress to a window. The
 * outcome is reported back through a UI task queue. Start reports any earlier run, then launches
 * Run. Run copies, rolls back anything short of a full move, and stores the record and outcome
 * under the mutex before posting Report. Report hands the outcome to the end handler once. After a
 * move, Report restarts the worker to delete the source. Cancel only requests a stop; the
 * destructor cancels and then joins.
 */
#include "core/app/migration/folder_migration.h"

#include <utility>

namespace GAMELAUNCHER {

FolderMigration::FolderMigration(MigrationLimits limits) : limits_(std::move(limits)) {}

FolderMigration::~FolderMigration() {
  Cancel();
  worker_.Join();
}

bool FolderMigration::Start(std::wstring source, std::wstring target, int32_t totalCount, HWND progressWnd,
                            EndHandler onEnd) {
  // Finish joins the previous copy, delivers its report if one is pending, and waits for any
  // source deletion that report starts.
  Finish();
  if (!reports_) reports_ = std::make_unique<UiTaskOwner>();
  // A task owner with a nonzero error cannot deliver reports, so no run starts without a working
  // one. It is dropped so the next Start tries again.
  if (reports_->error() != 0) {
    reports_.reset();
    outcome_ = Outcome::kFailed;
    return false;
  }
  copied_ = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_.reset();
  }
  outcome_ = Outcome::kRunning;
  onEnd_ = std::move(onEnd);
  // The worker's stop flag is the one Cancel sets and CopyFolder checks.
  if (!worker_.Start([this, source = std::move(source), target = std::move(target), totalCount, progressWnd] {
        Run(source, target, totalCount, progressWnd);
      })) {
    outcome_ = Outcome::kFailed;
    onEnd_ = nullptr;
    return false;
  }
  return true;
}

void FolderMigration::Cancel() { worker_.RequestStop(); }

void FolderMigration::Finish() {
  worker_.Join();
  Report();
  worker_.Join();
}

void FolderMigration::Report() {
  std::optional<Outcome> ended;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended.swap(ended_);
  }
  if (!ended) return;  // reported already, or still copying
  worker_.Join();      // its last step was to post this report
  outcome_ = *ended;
  // The handler is moved out before it is called, so each run's handler is called at most once.
  EndHandler onEnd = std::move(onEnd_);
  onEnd_ = nullptr;
  if (onEnd) onEnd(*ended);
  if (*ended != Outcome::kMoved) return;
  // The handler has stored the new folder: the old one may go now. Without a thread it stays.
  worker_.Start([record = std::move(record_), source = std::move(source_)] { CompleteMove(record, source); });
}

// Posts entries copied so far and the total once per interval until the copy ends. A total of zero
// or less posts nothing.
void FolderMigration::PostProgress(const StopSignal& copyEnded, HWND progressWnd, int32_t totalCount) {
  for (;;) {
    if (copyEnded.WaitFor(limits_.progressInterval)) return;
    if (totalCount > 0) {
      PostMessageW(progressWnd, MigrationProgressMessage, static_cast<WPARAM>(copied_.load()),
                   static_cast<LPARAM>(totalCount));
    }
  }
}

void FolderMigration::Run(std::wstring source, std::wstring target, int32_t totalCount, HWND progressWnd) {
  OwnedWorker progress({L"migration progress", std::chrono::seconds(2), nullptr});
  // Without a thread the copy goes on without progress texts.
  if (progressWnd != nullptr) progress.Start([&] { PostProgress(progress.signal(), progressWnd, totalCount); });
  CopyRecord record;
  const CopyResult result =
      CopyFolder(source, target, worker_.signal().flag(), copied_, limits_.chunkCopied, record);
  // The progress thread is stopped and joined before the outcome is settled, so no progress
  // message follows the WM_CLOSE.
  progress.RequestStop();
  progress.Join();

  Outcome outcome = Outcome::kFailed;
  // A completed copy still counts as failed when the count differs from totalCount. For example, a
  // file added after counting gives 1001 of 1000.
  if (result == CopyResult::kCopied && copied_.load() == totalCount) outcome = Outcome::kMoved;
  if (result == CopyResult::kStopped) outcome = Outcome::kCancelled;
  // Anything short of a move is rolled back here on the worker, before the owner hears of it.
  if (outcome != Outcome::kMoved) UndoCopy(record);
  if (progressWnd != nullptr) PostMessageW(progressWnd, WM_CLOSE, 0, 0);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The record and source are kept for Report, which passes them to the deleting worker after a
    // move.
    record_ = std::move(record);
    source_ = std::move(source);
    ended_ = outcome;
  }
  // When the owner's window is gone the report waits for Finish, or is dropped.
  reports_->poster().Post([this] { Report(); });
}

}  // namespace GAMELAUNCHER
