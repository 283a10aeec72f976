/*
 * Supplies shared data and a ready-made world for install tests. Three fixed file sets describe
 * the old game, the new game and an increment; one helper overlays the increment on the old game,
 * and others turn a set into a zip or read a folder back into a set. InstallWorld lays down the
 * old game with its ver.ini and installed-files list. Tests then write packages into its download
 * folder and inspect what the install left behind.
 */
#include "install/install_fixture.h"

#include <filesystem>
#include <vector>

#include "support/text/text_conversion.h"
#include "update/install/installed_files.h"
#include "windows.h"

namespace update_test {

namespace fs = std::filesystem;

// Holds a save file that NewGame lacks.
const GameFiles& OldGame() {
  static const GameFiles files{
      {"game.exe", "old exe"}, {"data/level.pak", "old level"}, {"saves/slot1.sav", "player's save"}};
  return files;
}

const GameFiles& NewGame() {
  static const GameFiles files{
      {"game.exe", "new exe"}, {"data/level.pak", "new level"}, {"data/music/theme.ogg", "new music"}};
  return files;
}

const GameFiles& Increment() {
  static const GameFiles files{{"data/level.pak", "patched level"}, {"data/extra/more.pak", "more"}};
  return files;
}

GameFiles OldGameWithIncrement() {
  GameFiles files = OldGame();
  // Increment entries replace same-named old files and add new ones: data/level.pak becomes
  // "patched level", and data/extra/more.pak is added.
  for (const auto& [name, content] : Increment()) files[name] = content;
  return files;
}

kit::ZipBuilder ZipOf(const GameFiles& files) {
  kit::ZipBuilder zip;
  for (const auto& [name, content] : files) zip.AddFile(name, content);
  return zip;
}

GameFiles ListGame(const std::string& folder) {
  GameFiles files;
  std::error_code error;
  // The error_code overloads make a missing or unreadable folder end the walk with what was
  // gathered, instead of throwing.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file()) continue;
    const std::string relative = it->path().lexically_relative(folder).string();
    // ver.ini and the installed-files list are left out, so a listing compares against the plain
    // file sets.
    if (relative != "ver.ini" && relative != GAMELAUNCHER::kInstalledFilesName) {
      files[relative] = kit::ReadFile(it->path().string());
    }
  }
  return files;
}

std::string ReadVerIni(const std::string& folder, const wchar_t* key) {
  wchar_t buffer[260] = {};
  GetPrivateProfileStringW(L"General", key, L"", buffer, 260, GAMELAUNCHER::Utf8ToWide(folder + "ver.ini").c_str());
  return GAMELAUNCHER::WideToUtf8(buffer);
}

InstallWorld::InstallWorld() : run(world.Path("app") + "/", world.Path("games/dv/game") + "/") {
  fs::create_directories(WorkDir());
  fs::create_directories(DownloadDir());
  for (const auto& [name, content] : OldGame()) world.WriteFile("games/dv/game/" + name, content);
  // Version 1.0 with ver_code 7; ReadVerIni reads these keys back from the General section.
  world.WriteFile("games/dv/game/ver.ini", "[General]\nversion=1.0\nver_code=7\n");
  std::vector<fs::path> installed;
  for (const auto& [name, content] : OldGame()) installed.emplace_back(name);
  // Records the old game's files as its installed-files list.
  GAMELAUNCHER::WriteInstalledFiles(InstallDir(), installed);
}

std::wstring InstallWorld::WideInstallDir() const { return GAMELAUNCHER::Utf8ToWide(InstallDir()); }
std::wstring InstallWorld::WideDownloadDir() const { return GAMELAUNCHER::Utf8ToWide(DownloadDir()); }

std::string InstallWorld::Package(const std::string& name, const kit::ZipBuilder& zip) const {
  const std::string path = DownloadDir() + name;
  zip.Write(path);
  return path;
}

bool InstallWorld::OnlyGameAndDownloadFolders() const {
  for (const auto& entry : fs::directory_iterator(world.Path("games/dv"))) {
    const std::string name = entry.path().filename().string();
    // Any entry in games/dv other than game and 2.0_9 makes this false.
    if (name != "game" && name != "2.0_9") return false;
  }
  return true;
}

}  // namespace update_test
