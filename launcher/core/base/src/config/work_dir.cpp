/*
 * Picks the work folder from the op id that ReadOpId takes from the executable's folder: the
 * executable's folder itself or one of the channel data folders. The result is cached for calls
 * without a game id.
 */
#include "core/base/config/work_dir.h"

#include <utility>

#include "core/base/config/init_data.h"
#include "support/folders/exe_paths.h"

namespace GAMELAUNCHER {

WorkDir::WorkDir(std::wstring exeDir, const ChannelDataFolders& dataFolders)
    : exeDir_(std::move(exeDir)), dataFolders_(dataFolders) {}

std::wstring WorkDir::Get(const std::string& gameId) {
  if (gameId.empty()) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!cached_.empty()) return cached_;
  }
  // Worked out without the lock: it reads init.dat, and two threads that race agree anyway.
  const std::string opId = ReadOpId(exeDir_);
  std::wstring folder;
  if (opId == "2830") {
    // This may still be "", and "" is cached as such, so the next call without a game id works it
    // out again.
    folder = dataFolders_.Get(ChannelDataKind::MicrosoftStore);
  } else if (opId == "3282" || opId == "3283") {
    // Returned without touching the cache.
    if (gameId == "408") return exeDir_;
    folder = dataFolders_.Get(ChannelDataKind::MG);
  } else {
    folder = exeDir_;
  }
  // Every call that gets here overwrites the cache, one with a game id included.
  std::lock_guard<std::mutex> lock(mutex_);
  cached_ = folder;
  return folder;
}

std::wstring GetWorkDir(const std::string& gameId) {
  static WorkDir workDir(GetExeDir(), ChannelDataFolders::Process());
  return workDir.Get(gameId);
}

}  // namespace GAMELAUNCHER
