// The launcher's work folder, where its log, hardConfig.ini and by default the game live: the
// executable's folder, except for the channels whose store gives them a data folder elsewhere
// ("2830" Microsoft Store; "3282" and "3283" MG, unless the game id is "408"). The channel id is
// init.dat's. Any thread may ask.
#pragma once

#include <mutex>
#include <string>

#include "core/base/config/channel_data_folders.h"

namespace GAMELAUNCHER {

class WorkDir {
 public:
  // exeDir ends with a separator; init.dat is read below it.
  WorkDir(std::wstring exeDir, const ChannelDataFolders& dataFolders);
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

  // The folder, with its trailing separator. Kept for later calls without a game id once it is
  // not empty; a call with a game id works it out again. "" while a channel's data folder is unset.
  std::wstring Get(const std::string& gameId);

 private:
  const std::wstring exeDir_;
  const ChannelDataFolders& dataFolders_;
  std::mutex mutex_;
  std::wstring cached_;
};

// The running launcher's work folder: WorkDir over GetExeDir and ChannelDataFolders::Process.
std::wstring GetWorkDir(const std::string& gameId);

}  // namespace GAMELAUNCHER
