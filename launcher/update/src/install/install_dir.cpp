#include "update/install/install_dir.h"

#include <cstdint>
#include <vector>

#include "native_path.h"
#include "support/files/file_existence.h"
#include "support/folders/install_drive.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::uint64_t kMinFreeKiB = 5242880;  // 5 GiB
constexpr DWORD kInstallPathChars = 512;
constexpr wchar_t kSection[] = L"GameInfo";
constexpr wchar_t kKey[] = L"game_install_path";

std::wstring ChooseInstallDir(const GameConfig& config) {
  std::wstring drive;
  std::uint64_t minFreeKiB = kMinFreeKiB;
  if (!SelectInstallDrive(drive, minFreeKiB) || drive.empty()) return std::wstring();
  const std::filesystem::path root = NativePath(drive);
  if (root.empty()) return std::wstring();
  const std::wstring name = !config.sdkFolderName.empty() ? config.sdkFolderName : Utf8ToWide("dvgame_" + config.sguid);
  return NativeFolderText(root) + name + L"/game/";
}

}  // namespace

std::wstring GetInstallDir(const GameConfig& config, const std::wstring& workDir) {
  if (config.openAutoInstallPath != "1") return Utf8ToWide(config.gameFolder.Get());
  const std::wstring settingsPath = workDir + L"hardConfig.ini";
  if (FileExists(settingsPath)) {
    std::vector<wchar_t> buffer(kInstallPathChars, L'\0');
    const DWORD length =
        GetPrivateProfileStringW(kSection, kKey, L"", buffer.data(), kInstallPathChars, settingsPath.c_str());
    std::wstring folder(buffer.data(), length);
    if (!folder.empty()) {
      // Paths are joined by concatenation: an edited value may have lost its separator.
      if (folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
      return folder;
    }
  }
  const std::wstring chosen = ChooseInstallDir(config);
  if (!chosen.empty()) WritePrivateProfileStringW(kSection, kKey, chosen.c_str(), settingsPath.c_str());
  return chosen;
}

}  // namespace GAMELAUNCHER
