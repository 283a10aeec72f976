#include "update/install/install_dir.h"

#include "core/base/config/install_path_rule.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kInstallPathChars = 512;

}  // namespace

std::wstring GetInstallDir(const GameConfig& config, const std::wstring& workDir) {
  if (config.openAutoInstallPath != "1") return Utf8ToWide(config.gameFolder.Get());
  std::wstring folder = KeptOrNewInstallFolder(workDir, kInstallPathChars, InstallFolderName(config));
  // Paths are joined by concatenation: an edited value may have lost its separator.
  if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
  return folder;
}

}  // namespace GAMELAUNCHER
