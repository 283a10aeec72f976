// The launcher's work folder, where its log, hardConfig.ini and by default the game live: the
// executable's folder, unless the chosen channel's data-folder rule names another
// (chosen_data_folder.h). Any thread may ask.
#pragma once

#include <mutex>
#include <string>

#include "core/base/config/chosen_data_folder.h"

namespace GAMELAUNCHER {

class WorkDir {
 public:
  // exeDir ends with a separator.
  WorkDir(std::wstring exeDir, const ChosenDataFolder& dataFolder);
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

  // The folder, with its trailing separator. Kept for later calls without a game id once it is
  // not empty; a call with a game id works it out again. "" while a channel's data folder is unset.
  std::wstring Get(const std::string& gameId);

 private:
  const std::wstring exeDir_;
  const ChosenDataFolder& dataFolder_;
  std::mutex mutex_;
  std::wstring cached_;
};

// The running launcher's work folder: WorkDir over GetExeDir and ChosenDataFolder::Process.
std::wstring GetWorkDir(const std::string& gameId);

}  // namespace GAMELAUNCHER
