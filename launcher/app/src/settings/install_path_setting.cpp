/*
 * Decides the game's install folder and saves a new one to hardConfig.ini under the work
 * directory.
 */
#include "core/app/settings/install_path_setting.h"

#include "core/app/migration/install_path_store.h"
#include "core/app/settings/hard_config.h"
#include "core/base/config/install_path_rule.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kMaxInstallPath = 1024;

}  // namespace

std::wstring GetGameInstallPath(const GameConfig& config, const std::wstring& workDir) {
  // Unless the automatic install path is exactly "1", the configured game folder is used as it
  // stands; otherwise a kept or new folder is named from the sguid.
  if (config.openAutoInstallPath != "1") return Utf8ToWide(config.gameFolder.Get());
  return KeptOrNewInstallFolder(workDir, kMaxInstallPath, L"dvgame_" + Utf8ToWide(config.sguid));
}

void SaveInstallPath(GameConfig& config, const std::wstring& workDir, const std::wstring& path) {
  SaveGameInstallPath(config, HardConfigPath(workDir), path);
}

}  // namespace GAMELAUNCHER
