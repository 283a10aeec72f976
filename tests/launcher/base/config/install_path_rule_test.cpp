// The install-path rule, on the stand-in's drive table. The fixture's table holds only C:, whose
// folder /usr holds the system folder: the system drive, chosen when no other drive has room.
#include "core/base/config/install_path_rule.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <vector>

#include "installed_launcher.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr const char* kAbsent = "<absent>";

std::string InstallPathIn(const std::string& workDir) {
  std::vector<wchar_t> buffer(1024, L'\0');
  const DWORD length = GetPrivateProfileStringW(L"GameInfo", L"game_install_path", Utf8ToWide(kAbsent).c_str(),
                                                buffer.data(), 1024, Utf8ToWide(workDir + "hardConfig.ini").c_str());
  return WideToUtf8(std::wstring(buffer.data(), length));
}

std::string Replaced(std::string text, const std::string& mark, const std::string& value) {
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.replace(at, mark.size(), value);
  return text;
}

TEST(InstallPathRuleTest, WhereTheGameGoes) {
  struct Case {
    const char* name;
    const char* exeFolder;
    const char* workFolder;
    const char* members;     // init.dat members besides op_id
    const char* drives;      // null: the fixture's; "{root}" stands for the world's root
    const char* hardConfig;  // null: no file
    std::string gameFolder;  // "{root}" and "{work}" stand for the world's root and the work folder
    std::wstring folderName;
    std::string written;  // the install path in hardConfig.ini afterwards
  };
  const Case cases[] = {
      {"the rule is off without \"1\"", "G/dvgame_X_2/launcher", "G/dvgame_X_2/launcher",
       R"("open_auto_install_path": "0")", nullptr, nullptr, "{work}game/", L"", kAbsent},
      {"the rule is off for the number 1", "G/dvgame_X_2/launcher", "G/dvgame_X_2/launcher",
       R"("open_auto_install_path": 1)", nullptr, nullptr, "{work}game/", L"", kAbsent},
      {"the rule is off for \"true\"", "G/dvgame_X_2/launcher", "G/dvgame_X_2/launcher",
       R"("open_auto_install_path": "true")", nullptr, nullptr, "{work}game/", L"", kAbsent},
      {"the system drive with the default name", "G/games/launcher", "G/games/launcher",
       R"("open_auto_install_path": "1")", nullptr, nullptr, "/usr/dvgame_X/game/", L"dvgame_X", "/usr/dvgame_X/game/"},
      {"a parent folder that extends the default name", "G/dvgame_X_2/launcher", "G/dvgame_X_2/launcher",
       R"("open_auto_install_path": "1")", nullptr, nullptr, "/usr/dvgame_X_2/game/", L"dvgame_X_2",
       "/usr/dvgame_X_2/game/"},
      {"a parent folder that holds the default name further in", "G/old_dvgame_X/launcher", "G/old_dvgame_X/launcher",
       R"("open_auto_install_path": "1")", nullptr, nullptr, "/usr/dvgame_X/game/", L"dvgame_X", "/usr/dvgame_X/game/"},
      {"a parent folder that extends the init.dat name", "G/Saga_old/launcher", "G/Saga_old/launcher",
       R"("open_auto_install_path": "1", "dravo_sdk_flodername": "Saga")", nullptr, nullptr, "/usr/Saga_old/game/",
       L"Saga_old", "/usr/Saga_old/game/"},
      {"the init.dat name over an unrelated parent", "G/dvgame_X_2/launcher", "G/dvgame_X_2/launcher",
       R"("open_auto_install_path": "1", "dravo_sdk_flodername": "Saga")", nullptr, nullptr, "/usr/Saga/game/", L"Saga",
       "/usr/Saga/game/"},
      {"a work folder named app inside the install folder", "G/dvgame_X/app", "G/dvgame_X/app",
       R"("open_auto_install_path": "1")", nullptr, nullptr, "{root}G/dvgame_X/game/", L"dvgame_X",
       "{root}G/dvgame_X/game/"},
      {"an app folder inside another folder", "G/other/app", "G/other/app", R"("open_auto_install_path": "1")", nullptr,
       nullptr, "/usr/dvgame_X/game/", L"dvgame_X", "/usr/dvgame_X/game/"},
      {"an install path already chosen is kept", "G/dvgame_X/app", "G/dvgame_X/app", R"("open_auto_install_path": "1")",
       nullptr, "[GameInfo]\r\ngame_install_path=/srv/Saga/game/\r\n", "/srv/Saga/game/", L"dvgame_X",
       "/srv/Saga/game/"},
      {"an empty install path is chosen again", "G/dvgame_X/app", "G/dvgame_X/app", R"("open_auto_install_path": "1")",
       nullptr, "[GameInfo]\r\ngame_install_path=\r\n", "{root}G/dvgame_X/game/", L"dvgame_X",
       "{root}G/dvgame_X/game/"},
      {"a removable drive is never chosen", "G/games/launcher", "G/games/launcher", R"("open_auto_install_path": "1")",
       "C:=/usr;D:={root}G,removable", nullptr, "/usr/dvgame_X/game/", L"dvgame_X", "/usr/dvgame_X/game/"},
      {"no drive at all leaves the work folder, and an empty choice is written", "G/games/launcher", "G/games/launcher",
       R"("open_auto_install_path": "1")", "D:={root}missing", nullptr, "{work}game/", L"dvgame_X", ""},
  };
  for (const Case& c : cases) {
    InstalledLauncher launcher(c.exeFolder, c.workFolder);
    const std::string root = launcher.world.root() + "/";
    auto expand = [&](const std::string& text) {
      return Replaced(Replaced(text, "{root}", root), "{work}", launcher.workDir);
    };
    if (c.drives) launcher.world.SetEnv("DV_WIN32_DRIVES", expand(c.drives));
    if (c.hardConfig) launcher.world.WriteFile(std::string(c.workFolder) + "/hardConfig.ini", c.hardConfig);
    launcher.WriteInitData(std::string(R"({"op_id": "3747", )") + c.members + "}");
    GameConfig config;
    ReportContextTexts context;
    ASSERT_TRUE(launcher.Load(config, context)) << c.name;
    EXPECT_EQ(config.gameFolder.Get(), expand(c.gameFolder)) << c.name;
    EXPECT_EQ(config.sdkFolderName, c.folderName) << c.name;
    EXPECT_EQ(InstallPathIn(launcher.workDir), expand(c.written)) << c.name;
  }
}

// Free space is the machine's: this runs only where the temporary folder's volume has room.
TEST(InstallPathRuleTest, AnotherFixedDriveWithRoomIsChosenOverTheSystemDrive) {
  InstalledLauncher launcher("G/games/launcher", "G/games/launcher");
  const std::string drive = launcher.Folder("drive-d");
  struct statvfs volume {};
  ASSERT_EQ(statvfs(drive.c_str(), &volume), 0);
  if (volume.f_bavail * volume.f_frsize <= (5ull << 30)) GTEST_SKIP() << "less than 5 GiB free under " << drive;
  launcher.world.SetEnv("DV_WIN32_DRIVES", "C:=/usr;D:=" + drive.substr(0, drive.size() - 1));
  launcher.WriteInitData(R"({"op_id": "3747", "open_auto_install_path": "1"})");
  GameConfig config;
  ReportContextTexts context;
  ASSERT_TRUE(launcher.Load(config, context));
  EXPECT_EQ(config.gameFolder.Get(), drive + "dvgame_X/game/");
  EXPECT_EQ(InstallPathIn(launcher.workDir), drive + "dvgame_X/game/");
}

TEST(InstallPathRuleTest, ShortExecutablePathsHaveNoParentName) {
  struct Case {
    const char* name;
    std::wstring exePath;
  };
  const Case cases[] = {
      {"in the file-system root", L"/dvLauncher"},
      {"one folder down", L"/dvgame_X_2/dvLauncher"},
      {"no separator", L"dvLauncher"},
  };
  for (const Case& c : cases) {
    InstalledLauncher launcher;
    GameConfig config;
    config.sguid = "X";
    config.openAutoInstallPath = "1";
    ResolveInstallPath(config, c.exePath, Utf8ToWide(launcher.workDir));
    EXPECT_EQ(config.sdkFolderName, L"dvgame_X") << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
