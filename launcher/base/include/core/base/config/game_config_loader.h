// Filling a GameConfig: init.dat, the gamecfg file written for the game, the install folder, the
// game's ver.ini and the machine's facts. Runs once on the UI thread before any worker exists.
#pragma once

#include <functional>
#include <string>

#include "core/base/config/game_config.h"
#include "core/base/config/init_data.h"
#include "core/base/config/report_context.h"

namespace GAMELAUNCHER {

// Where the launcher lives; the running launcher's are RunningLauncherPaths().
struct LoadPaths {
  std::wstring exeDir;   // with its trailing separator; holds res/data/init.dat and gamecfg
  std::wstring exePath;  // the executable's full path
  std::function<std::wstring(const std::string& gameId)> workDir;  // with its trailing separator
};

LoadPaths RunningLauncherPaths();

// False, leaving config and reportContext as they were, when initData holds no data (init.dat
// could not be read or held no JSON object). Otherwise copies its string members and keeps it in
// config, writes gamecfg, places the game folder, reads its ver.ini, fills the machine's facts and
// the report-context texts, and returns true.
bool LoadGameConfig(const InitData& initData, const std::wstring& instanceId, const std::string& language,
                    const LoadPaths& paths, GameConfig& config, ReportContextTexts& reportContext);

}  // namespace GAMELAUNCHER
