#include "update/install/install_dir.h"

#include "core/base/config/install_path_rule.h"
#include "native_path.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"
#include "update/install/folder_guard.h"
#include "update/install/installed_files.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kInstallPathChars = 512;

// A kept folder that holds the player's own files gets the game in a folder of its own inside it,
// which is kept from then on; "" when that one holds foreign files too. Folders the update may not
// clear at all stay as they are, for the caller to refuse.
std::wstring FolderOfItsOwn(const GameConfig& config, const std::wstring& workDir, const std::wstring& folder) {
  if (CheckFolderToClear(folder) != FolderCheck::kAllowed || !HoldsOnlyForeignFiles(NativePath(folder))) {
    return folder;
  }
  const std::wstring own = folder + InstallFolderName(config) + L"/game/";
  if (HoldsOnlyForeignFiles(NativePath(own))) {
    WriteLog(L"[IncreUpgradeHandler] install folder %s and %s hold files that are not the game's: not installed",
             folder.c_str(), own.c_str());
    return std::wstring();
  }
  WriteLog(L"[IncreUpgradeHandler] install folder %s holds files that are not the game's: the game goes into %s",
           folder.c_str(), own.c_str());
  KeepInstallPath(workDir, own);
  return own;
}

}  // namespace

std::wstring GetInstallDir(const GameConfig& config, const std::wstring& workDir) {
  if (config.openAutoInstallPath != "1") return Utf8ToWide(config.gameFolder.Get());
  std::wstring folder = KeptOrNewInstallFolder(workDir, kInstallPathChars, InstallFolderName(config));
  if (folder.empty()) return folder;
  // Paths are joined by concatenation: an edited value may have lost its separator.
  if (folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
  return FolderOfItsOwn(config, workDir, folder);
}

}  // namespace GAMELAUNCHER
