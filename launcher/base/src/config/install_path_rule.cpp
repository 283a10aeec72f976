/*
 * Decides where the game goes when automatic install paths are on. A chosen path is kept in
 * hardConfig.ini under the work dir and reused from then on. Otherwise the path comes from a work
 * dir ending in the folder name's app folder, or from a drive that SelectInstallDrive picks
 * against the minimum free space. ResolveInstallPath also settles the folder name and writes it
 * back into the config.
 */
#include "core/base/config/install_path_rule.h"

#include <cstdint>
#include <vector>

#include "support/files/file_existence.h"
#include "support/files/native_path.h"
#include "support/folders/install_drive.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::uint64_t kMinFreeKiB = 5242880;  // 5 GiB
constexpr DWORD kMaxInstallPath = 1024;
constexpr wchar_t kSection[] = L"GameInfo";
constexpr wchar_t kKey[] = L"game_install_path";

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A drive root such as "d:/" as the folder it stands for; "" when the drive table has no such drive.
std::wstring NativeRoot(const std::wstring& root) {
  std::wstring folder = Utf8ToWide(NativePathOf(root));
  if (!folder.empty() && folder.back() != L'/') folder += L'/';
  return folder;
}

std::wstring ChooseInstallPath(const std::wstring& folderName, const std::wstring& workDir) {
  const std::wstring appTail = folderName + L"/app/";
  // A work dir ending in "<folder>/app/" gives its sibling game folder: with folder "dv",
  // "d:/dv/app/" becomes "d:/dv/game/", as the four characters of "app/" are cut.
  if (EndsWith(workDir, appTail)) return workDir.substr(0, workDir.size() - 4) + L"game/";
  return InstallFolderOnDrive(folderName);
}

std::wstring SettingsPath(const std::wstring& workDir) { return workDir + L"hardConfig.ini"; }

}  // namespace

// Gives the name of the folder two levels above the executable: "d:/a/b/launcher.exe" gives "a";
// too few slashes, or a slash at position 0, gives empty text.
std::wstring LauncherParentFolderName(const std::wstring& exePath) {
  const size_t fileCut = exePath.rfind(L'/');
  if (fileCut == std::wstring::npos || fileCut == 0) return std::wstring();
  const std::wstring exeFolder = exePath.substr(0, fileCut);
  const size_t folderCut = exeFolder.rfind(L'/');
  if (folderCut == std::wstring::npos || folderCut == 0) return std::wstring();
  const std::wstring parent = exeFolder.substr(0, folderCut);
  const size_t nameCut = parent.rfind(L'/');
  return nameCut == std::wstring::npos ? parent : parent.substr(nameCut + 1);
}

std::wstring InstallFolderName(const GameConfig& config) {
  // With no folder name given, the name is "dvgame_" followed by the sguid.
  return !config.sdkFolderName.empty() ? config.sdkFolderName : Utf8ToWide("dvgame_" + config.sguid);
}

std::wstring ReadKeptInstallPath(const std::wstring& workDir, DWORD maxChars) {
  const std::wstring settingsPath = SettingsPath(workDir);
  if (!FileExists(settingsPath)) return std::wstring();
  std::vector<wchar_t> buffer(maxChars, L'\0');
  const DWORD length = GetPrivateProfileStringW(kSection, kKey, L"", buffer.data(), maxChars, settingsPath.c_str());
  return std::wstring(buffer.data(), length);
}

void KeepInstallPath(const std::wstring& workDir, const std::wstring& path) {
  WritePrivateProfileStringW(kSection, kKey, path.c_str(), SettingsPath(workDir).c_str());
}

std::wstring InstallFolderOnDrive(const std::wstring& folderName) {
  std::wstring drive;
  std::uint64_t minFreeKiB = kMinFreeKiB;
  // When SelectInstallDrive fails or gives no drive, the result is empty text.
  if (!SelectInstallDrive(drive, minFreeKiB) || drive.empty()) return std::wstring();
  const std::wstring root = NativeRoot(drive);
  if (root.empty()) return std::wstring();
  return root + folderName + L"/game/";
}

// The kept path wins; a new choice is kept only when it is not empty, so a failed choice is tried
// again on the next call.
std::wstring KeptOrNewInstallFolder(const std::wstring& workDir, DWORD maxChars, const std::wstring& folderName) {
  const std::wstring kept = ReadKeptInstallPath(workDir, maxChars);
  if (!kept.empty()) return kept;
  const std::wstring chosen = InstallFolderOnDrive(folderName);
  if (!chosen.empty()) KeepInstallPath(workDir, chosen);
  return chosen;
}

void ResolveInstallPath(GameConfig& config, const std::wstring& exePath, const std::wstring& workDir) {
  // Only an open_auto_install_path of exactly "1" turns this on; otherwise the game folder stays
  // under the work dir.
  if (config.openAutoInstallPath != "1") return;
  std::wstring folderName = InstallFolderName(config);
  const std::wstring parentName = LauncherParentFolderName(exePath);
  // A longer parent name that starts with the folder name replaces it: folder "dvgame_7" under
  // parent "dvgame_7_b" gives "dvgame_7_b".
  if (parentName.size() > folderName.size() && parentName.compare(0, folderName.size(), folderName) == 0) {
    folderName = parentName;
  }
  config.sdkFolderName = folderName;

  std::wstring path = ReadKeptInstallPath(workDir, kMaxInstallPath);
  if (path.empty()) {
    path = ChooseInstallPath(folderName, workDir);
    // An empty choice is written as well, so the key then holds empty text and the choice is made
    // again next time.
    KeepInstallPath(workDir, path);
  }
  // An empty path leaves the game folder the loader set under the work dir.
  if (!path.empty()) config.gameFolder.Set(WideToUtf8(path));
}

}  // namespace GAMELAUNCHER
