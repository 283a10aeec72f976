// The settings window's files: "restart_login" and the install folder in hardConfig.ini, read and
// written as the window does, in a temporary world.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/app/settings/hard_config.h"
#include "core/app/settings/install_path_setting.h"
#include "core/app/settings/restart_login_setting.h"
#include "kit/temp_world.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

// Fixture for one temporary world per test: workDir is the "work/" folder and hardConfig is the
// hardConfig.ini file inside it, both passed in the wide form the settings code takes.
class SettingsFiles : public testing::Test {
 protected:
  // world is declared before workDir and hardConfig, so it is already built when its Path is
  // called here; reordering those members would read an unconstructed world.
  SettingsFiles()
      : workDir(Utf8ToWide(world.Path("work/"))), hardConfig(Utf8ToWide(world.Path("work/hardConfig.ini"))) {}

  void WriteHardConfig(const std::string& content) { world.WriteFile("work/hardConfig.ini", content); }
  bool HardConfigOnDisk() const { return fs::exists(world.Path("work/hardConfig.ini")); }
  // Reads one key of the [GameInfo] section as the settings code stores it; an empty optional
  // stands for "not stored", which is also what a missing file gives in SaveInstallPath.
  std::optional<std::wstring> Stored(const wchar_t* key) const { return ReadGameInfo(hardConfig, key); }

  kit::TempWorld world;
  const std::wstring workDir;
  const std::wstring hardConfig;
};

struct RestartLoginCase {
  const char* name;
  std::optional<std::string> file;  // nothing: no hardConfig.ini
  bool enabled;
};

// Only the exact lowercase "no" under [GameInfo] turns the option off; a missing file, a missing
// key, an empty value, "yes", "NO", or "no" under another section all leave it on.
TEST_F(SettingsFiles, RestartLoginIsOffOnlyForExactlyNo) {
  const RestartLoginCase cases[] = {
      {"no file", std::nullopt, true},
      {"no key", "[GameInfo]\r\ngame_install_path=d:/x/\r\n", true},
      {"empty value", "[GameInfo]\r\nrestart_login=\r\n", true},
      {"yes", "[GameInfo]\r\nrestart_login=yes\r\n", true},
      {"no", "[GameInfo]\r\nrestart_login=no\r\n", false},
      {"NO in capitals", "[GameInfo]\r\nrestart_login=NO\r\n", true},
      {"no in another section", "[Other]\r\nrestart_login=no\r\n", true},
  };
  for (const RestartLoginCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no file, so a file written by the previous case cannot leak in;
    // removing a file that is already gone is not an error.
    fs::remove(world.Path("work/hardConfig.ini"));
    if (c.file) WriteHardConfig(*c.file);
    EXPECT_EQ(IsRestartLoginEnabled(hardConfig), c.enabled);
  }
}

// The first call, with no file present, must not create one; once the file exists, each call
// rewrites the value as "no" or "yes".
TEST_F(SettingsFiles, RestartLoginIsWrittenOnlyIntoAnExistingFile) {
  SetRestartLogin(hardConfig, false);
  EXPECT_FALSE(HardConfigOnDisk());

  WriteHardConfig("[GameInfo]\r\n");
  SetRestartLogin(hardConfig, false);
  EXPECT_EQ(Stored(L"restart_login"), L"no");
  EXPECT_FALSE(IsRestartLoginEnabled(hardConfig));
  SetRestartLogin(hardConfig, true);
  EXPECT_EQ(Stored(L"restart_login"), L"yes");
}

// Free space for an unprivileged user is available blocks times fragment size, in KiB: for
// example, 2,000,000 blocks of 4096 bytes gives 8,000,000 KiB; a failed statvfs gives 0, which
// counts as too little space.
std::uint64_t FreeKiBOf(const std::string& folder) {
  struct statvfs volume {};
  if (statvfs(folder.c_str(), &volume) != 0) return 0;
  return static_cast<std::uint64_t>(volume.f_bavail) * volume.f_frsize / 1024;
}

struct InstallPathCase {
  const char* name;
  const char* openAutoInstallPath;
  std::optional<std::string> file;
  std::wstring expected;  // "<default>": the folder on the drive the 5 GiB rule picks
  bool storesDefault;
};

TEST_F(SettingsFiles, InstallPathShown) {
  fs::create_directories(world.Path("d"));
  // The variable makes C: the root and D: the world's "d" folder, so the drive choice below
  // depends only on the free space of the file system holding that folder.
  world.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world.Path("d"));
  // D: is the only other fixed drive: it is picked when its file system has more than 5 GiB free.
  constexpr std::uint64_t kFiveGiBInKiB = 5ull << 20;
  // Mirrors the rule under test: with 8,000,000 KiB free, D: wins and the path is
  // "<world>/d/dvgame_sg42/game/"; with less, the path is "/dvgame_sg42/game/".
  const std::wstring defaultPath =
      Utf8ToWide(FreeKiBOf(world.Path("d")) > kFiveGiBInKiB ? world.Path("d") + "/" : "/") + L"dvgame_sg42/game/";
  // With the rule off ("0"), the configuration's folder is shown even though the file stores a
  // different one; with it on, a non-empty stored value wins.
  const InstallPathCase cases[] = {
      {"rule off: the configuration's folder", "0", "[GameInfo]\r\ngame_install_path=e:/kept/\r\n", L"/games/now/",
       false},
      {"stored folder unchanged", "1", "[GameInfo]\r\ngame_install_path=e:/Games/Mine/\r\n", L"e:/Games/Mine/", false},
      {"no file: default, file created", "1", std::nullopt, L"<default>", true},
      {"empty stored value: default", "1", "[GameInfo]\r\ngame_install_path=\r\nrestart_login=no\r\n", L"<default>",
       true},
  };
  for (const InstallPathCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(world.Path("work/hardConfig.ini"));
    if (c.file) WriteHardConfig(*c.file);
    GameConfig config;
    config.sguid = "sg42";
    config.openAutoInstallPath = c.openAutoInstallPath;
    config.gameFolder.Set("/games/now/");

    // "<default>" only marks the row; it is swapped for the path computed above before the
    // comparison.
    const std::wstring expected = c.expected == L"<default>" ? defaultPath : c.expected;
    EXPECT_EQ(GetGameInstallPath(config, workDir), expected);
    // A default that was chosen is written to the file, so a second call must find the same path
    // there rather than choosing again.
    if (c.storesDefault) {
      EXPECT_EQ(Stored(L"game_install_path"), expected);
      EXPECT_EQ(GetGameInstallPath(config, workDir), expected) << "the second opening reads it back";
    }
    EXPECT_EQ(config.gameFolder.Get(), "/games/now/") << "showing a folder does not move the game";
  }
}

struct SaveCase {
  const char* name;
  bool fileExists;
  std::wstring path;
  std::string gameFolder;                    // afterwards
  std::optional<std::wstring> storedFolder;  // afterwards; nothing: no file
};

// An empty path changes nothing; without a file, only the configuration moves and no file is
// created; with a file, the configuration and the stored value both change.
TEST_F(SettingsFiles, SaveInstallPath) {
  const SaveCase cases[] = {
      {"empty path: nothing", true, L"", "/games/old/", L"e:/old/"},
      {"no file: the configuration only", false, L"e:/new folder/", "e:/new folder/", std::nullopt},
      {"file: both", true, L"e:/new folder/", "e:/new folder/", L"e:/new folder/"},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(world.Path("work/hardConfig.ini"));
    if (c.fileExists) WriteHardConfig("[GameInfo]\r\ngame_install_path=e:/old/\r\n");
    GameConfig config;
    config.gameFolder.Set("/games/old/");

    SaveInstallPath(config, workDir, c.path);
    EXPECT_EQ(config.gameFolder.Get(), c.gameFolder);
    EXPECT_EQ(Stored(L"game_install_path"), c.storedFolder);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
