#include "core/base/config/work_dir.h"

#include <utility>

#include "support/folders/exe_paths.h"

namespace GAMELAUNCHER {

WorkDir::WorkDir(std::wstring exeDir, const ChosenDataFolder& dataFolder)
    : exeDir_(std::move(exeDir)), dataFolder_(dataFolder) {}

std::wstring WorkDir::Get(const std::string& gameId) {
  if (gameId.empty()) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!cached_.empty()) return cached_;
  }
  // Worked out without the lock: it asks the channel, and two threads that race agree anyway.
  const DataFolderRule rule = dataFolder_.Get();
  if (!rule.exeFolderGameId.empty() && gameId == rule.exeFolderGameId) return exeDir_;
  const std::wstring folder = rule.folder ? rule.folder() : exeDir_;
  std::lock_guard<std::mutex> lock(mutex_);
  cached_ = folder;
  return folder;
}

std::wstring GetWorkDir(const std::string& gameId) {
  static WorkDir workDir(GetExeDir(), ChosenDataFolder::Process());
  return workDir.Get(gameId);
}

}  // namespace GAMELAUNCHER
