// The launcher's work folder, where its log, hardConfig.ini and by default the game live: the
// executable's folder, unless the channel's data-folder rule names another (data_folder_rules.h).
// The channel id is init.dat's. Any thread may ask.
#pragma once

#include <mutex>
#include <string>

#include "core/base/config/data_folder_rules.h"

namespace GAMELAUNCHER {

class WorkDir {
 public:
  // exeDir ends with a separator; init.dat is read below it.
  WorkDir(std::wstring exeDir, const DataFolderRules& rules);
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

  // The folder, with its trailing separator. Kept for later calls without a game id once it is
  // not empty; a call with a game id works it out again. "" while a channel's data folder is unset.
  std::wstring Get(const std::string& gameId);

 private:
  const std::wstring exeDir_;
  const DataFolderRules& rules_;
  std::mutex mutex_;
  std::wstring cached_;
};

// The running launcher's work folder: WorkDir over GetExeDir and DataFolderRules::Process.
std::wstring GetWorkDir(const std::string& gameId);

}  // namespace GAMELAUNCHER
