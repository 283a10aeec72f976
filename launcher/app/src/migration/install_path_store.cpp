/*
 * Stores a new install path in the game config and, only if the hard config file already exists,
 * in its GameInfo section too; an empty path changes nothing.
 */
#include "core/app/migration/install_path_store.h"

#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {

void SaveGameInstallPath(GameConfig& config, const std::wstring& hardConfigPath, const std::wstring& path) {
  if (path.empty()) return;
  config.gameFolder.Set(WideToUtf8(path));
  // Checked first because WritePrivateProfileStringW would otherwise create the file.
  if (GetFileAttributesW(hardConfigPath.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  WritePrivateProfileStringW(L"GameInfo", L"game_install_path", path.c_str(), hardConfigPath.c_str());
}

}  // namespace GAMELAUNCHER
