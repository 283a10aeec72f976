/*
 * Checks how GetInstallDir picks the game's install folder from the auto-install rule, a path
 * stored in hardConfig.ini and a chosen drive. Each row builds a world whose drives map onto its
 * folders, optionally writes hardConfig.ini, and compares the returned folder with the expected
 * one. Rows that choose a new folder also read it back from the file.
 */
#include "update/install/install_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "kit/temp_world.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace {

using GAMELAUNCHER::GameConfig;
using GAMELAUNCHER::Utf8ToWide;
using GAMELAUNCHER::WideToUtf8;

// Reads the stored choice back with the same Windows profile call, using an empty default when the
// key is absent.
std::string ReadInstallPath(const std::string& settings) {
  wchar_t buffer[512] = {};
  GetPrivateProfileStringW(L"GameInfo", L"game_install_path", L"", buffer, 512, Utf8ToWide(settings).c_str());
  return WideToUtf8(buffer);
}

struct InstallDirCase {
  const char* name;
  const char* autoPath;    // open_auto_install_path
  const char* storedPath;  // game_install_path already in hardConfig.ini; null: no file
  const wchar_t* folderName;
  // The expected folder, given the world's root.
  std::function<std::string(const std::string& root)> expected;
  // Whether the returned folder must also have been written to hardConfig.ini as
  // game_install_path.
  bool storesChoice;
};

void PrintTo(const InstallDirCase& value, std::ostream* out) { *out << value.name; }

class InstallDirTest : public testing::TestWithParam<InstallDirCase> {};

TEST_P(InstallDirTest, Folder) {
  const InstallDirCase& param = GetParam();
  kit::TempWorld world;
  std::filesystem::create_directories(world.Path("drive_d"));
  // Only drive_d is created, and the rows that choose a drive expect D:.
  world.SetEnv("DV_WIN32_DRIVES", "C:=" + world.Path("drive_c") + ";D:=" + world.Path("drive_d"));
  const std::string workDir = world.Path("app") + "/";
  std::filesystem::create_directories(workDir);
  if (param.storedPath)
    world.WriteFile("app/hardConfig.ini", std::string("[GameInfo]\ngame_install_path=") + param.storedPath + "\n");
  GameConfig config;
  config.openAutoInstallPath = param.autoPath;
  config.sguid = "abc";
  config.sdkFolderName = param.folderName;
  // With the rule at "0" this folder is returned as it is, even though a stored path points
  // elsewhere.
  config.gameFolder.Set(workDir + "game/");

  const std::string folder = WideToUtf8(GAMELAUNCHER::GetInstallDir(config, Utf8ToWide(workDir)));

  EXPECT_EQ(folder, param.expected(world.root()));
  if (param.storesChoice) {
    // The stored value must equal the returned folder, trailing separator included.
    EXPECT_EQ(ReadInstallPath(workDir + "hardConfig.ini"), folder);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, InstallDirTest,
    testing::Values(InstallDirCase{"RuleOffKeepsTheGameFolder", "0", "/elsewhere/game/", L"",
                                   [](const std::string& root) { return root + "/app/game/"; }, false},
                    InstallDirCase{"StoredPathWins", "1", "/games/dv/game/", L"",
                                   [](const std::string&) { return std::string("/games/dv/game/"); }, false},
                    InstallDirCase{"StoredPathGetsItsSeparator", "1", "/games/dv/game", L"",
                                   [](const std::string&) { return std::string("/games/dv/game/"); }, false},
                    InstallDirCase{"NoSettingsChoosesTheOtherDrive", "1", nullptr, L"",
                                   [](const std::string& root) { return root + "/drive_d/dvgame_abc/game/"; }, true},
                    InstallDirCase{"EmptyStoredPathChoosesAgain", "1", "", L"",
                                   [](const std::string& root) { return root + "/drive_d/dvgame_abc/game/"; }, true},
                    InstallDirCase{"ConfiguredFolderName", "1", nullptr, L"MyGame",
                                   [](const std::string& root) { return root + "/drive_d/MyGame/game/"; }, true}),
    [](const testing::TestParamInfo<InstallDirCase>& named) { return std::string(named.param.name); });

}  // namespace
