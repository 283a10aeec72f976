#include "core/app/migration/folder_migration.h"

#include <system_error>
#include <utility>

#include "core/app/migration/folder_copy.h"

namespace GAMELAUNCHER {

FolderMigration::FolderMigration(MigrationLimits limits) : limits_(limits) {}

FolderMigration::~FolderMigration() {
  Cancel();
  if (worker_.joinable()) worker_.join();
}

bool FolderMigration::Start(std::wstring source, std::wstring target, int32_t totalCount, HWND progressWnd) {
  if (worker_.joinable()) worker_.join();
  stop_ = false;
  copied_ = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    outcome_ = Outcome::kRunning;
    copyEnded_ = false;
  }
  try {
    worker_ = std::thread(&FolderMigration::Run, this, std::move(source), std::move(target), totalCount, progressWnd);
  } catch (const std::system_error&) {
    Settle(Outcome::kFailed);
    return false;
  }
  return true;
}

void FolderMigration::Cancel() { stop_ = true; }

FolderMigration::Outcome FolderMigration::WaitOutcome() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return outcome_ != Outcome::kRunning; });
  return outcome_;
}

void FolderMigration::Settle(Outcome outcome) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    outcome_ = outcome;
  }
  changed_.notify_all();
}

void FolderMigration::PostProgress(HWND progressWnd, int32_t totalCount) {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (changed_.wait_for(lock, limits_.progressInterval, [this] { return copyEnded_; })) return;
    }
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
  const CopyResult result = CopyFolder(source, target, stop_, copied_, record);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    copyEnded_ = true;
  }
  changed_.notify_all();
  if (progress.joinable()) progress.join();

  Outcome outcome = Outcome::kFailed;
  if (result == CopyResult::kCopied && copied_.load() == totalCount) outcome = Outcome::kMoved;
  if (result == CopyResult::kStopped) outcome = Outcome::kCancelled;
  if (outcome != Outcome::kMoved) RemoveCreated(record);
  Settle(outcome);
  if (progressWnd != nullptr) PostMessageW(progressWnd, WM_CLOSE, 0, 0);
  if (outcome == Outcome::kMoved) RemoveCopiedSource(record, source);
}

}  // namespace GAMELAUNCHER
