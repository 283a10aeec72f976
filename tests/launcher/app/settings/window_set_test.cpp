// The settings window on the repository's skin, driven through the toolkit's inspection API in a
// temporary world: what it shows of the stored settings, what its check boxes and buttons write.
// Start with the system is set by a launcher placed in the world, and read back here.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "UIlib.h"
#include "core/app/settings/hard_config.h"
#include "core/app/settings/window_set.h"
#include "kit/child_process.h"
#include "kit/message_pump.h"
#include "kit/placed_program.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "push/skins_in_use.h"
#include "support/folders/exe_paths.h"
#include "support/system/registry_key.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

namespace Inspect = DuiLib::Inspect;

// Every window under test belongs to installation "sg7"; "/games/now/" is the folder before the
// window acts, so the tests can tell whether Apply replaced it.
std::shared_ptr<GameConfig> Config(const char* openAutoInstallPath) {
  auto config = std::make_shared<GameConfig>();
  config->sguid = "sg7";
  config->openAutoInstallPath = openAutoInstallPath;
  config->gameFolder.Set("/games/now/");
  return config;
}

// The window, closed (if still open) before the object goes.
struct OpenWindowSet {
  // The empty second argument is passed through as given; opened keeps Open's result, so each test
  // can stop at once if the window did not come up.
  OpenWindowSet(std::shared_ptr<GameConfig> config, const std::wstring& workDir)
      : window(std::make_unique<WindowSet>(std::move(config), L"", workDir)) {
    opened = window->Open();
  }
  // The native window is destroyed only while GetHWND still returns one, so a window a test has
  // already closed is not destroyed a second time.
  ~OpenWindowSet() {
    if (window->GetHWND()) DestroyWindow(window->GetHWND());
  }
  // Controls are found by their names in the skin; the returned state carries the flags and text
  // the tests compare: shown, text and selected.
  std::optional<Inspect::ControlState> Read(const wchar_t* name) const {
    return Inspect::ReadControl(window->GetHWND(), name);
  }
  std::unique_ptr<WindowSet> window;
  bool opened = false;
};

class WindowSetTest : public testing::Test {
 protected:
  // HardConfigPath derives the file's location from workDir, so the tests read the same file the
  // window writes.
  WindowSetTest() : workDir(Utf8ToWide(world.Path("work/"))), hardConfig(HardConfigPath(workDir)) {}

  kit::TempWorld world;
  SkinsInUse skins;
  const std::wstring workDir;
  const std::wstring hardConfig;
};

struct ShownCase {
  const char* name;
  const char* openAutoInstallPath;
  std::string file;
  bool folderRowShown;
  std::wstring folderShown;
  bool restartLoginChecked;
};

// A fresh window is opened for each case, after that case's file is written, because the window
// reads the stored settings when it opens.
TEST_F(WindowSetTest, ShowsTheStoredSettings) {
  const ShownCase cases[] = {
      {"rule on: the kept folder", "1", "[GameInfo]\r\ngame_install_path=/games/kept/\r\nrestart_login=no\r\n", true,
       L"/games/kept/", false},
      {"rule off: no folder row", "0", "[GameInfo]\r\nrestart_login=yes\r\n", false, L"", true},
      {"restart_login missing: checked", "0", "[GameInfo]\r\n", false, L"", true},
  };
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.name);
    world.WriteFile("work/hardConfig.ini", c.file);
    OpenWindowSet set(Config(c.openAutoInstallPath), workDir);
    ASSERT_TRUE(set.opened);
    // The folder row is shown only when openAutoInstallPath is "1"; its text is checked only in
    // that case.
    EXPECT_EQ(set.Read(L"path_verlayout")->shown, c.folderRowShown);
    if (c.folderRowShown) {
      EXPECT_EQ(set.Read(L"path_edit")->text, c.folderShown);
    }
    EXPECT_EQ(set.Read(L"btn_game_exit")->selected, c.restartLoginChecked);
    // The temporary world has no Run value for sg7, so the start-with-system box starts unchecked.
    EXPECT_FALSE(set.Read(L"btn_boot")->selected) << "no Run value in this world";
  }
}

// Toggling the box rewrites restart_login at once, without Apply and while the window stays open.
TEST_F(WindowSetTest, TheRestartLoginBoxWritesAtOnce) {
  world.WriteFile("work/hardConfig.ini", "[GameInfo]\r\nrestart_login=yes\r\n");
  OpenWindowSet set(Config("0"), workDir);
  ASSERT_TRUE(Inspect::SelectOption(set.window->GetHWND(), L"btn_game_exit", false));
  EXPECT_EQ(ReadGameInfo(hardConfig, L"restart_login"), L"no");
  ASSERT_TRUE(Inspect::SelectOption(set.window->GetHWND(), L"btn_game_exit", true));
  EXPECT_EQ(ReadGameInfo(hardConfig, L"restart_login"), L"yes");
}

struct CloseCase {
  const char* name;
  const wchar_t* button;
  std::string gameFolderAfter;
};

// Both buttons close the window; only Apply copies the shown folder into the configuration. The
// stored value stays "/games/kept/" in both cases, because it already held that folder.
TEST_F(WindowSetTest, ApplyStoresTheFolderShownAndCancelOnlyCloses) {
  const CloseCase cases[] = {
      {"apply", L"btn_apply", "/games/kept/"},
      {"cancel", L"btn_cancle", "/games/now/"},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    world.WriteFile("work/hardConfig.ini", "[GameInfo]\r\ngame_install_path=/games/kept/\r\n");
    std::shared_ptr<GameConfig> config = Config("1");
    OpenWindowSet set(config, workDir);
    ASSERT_TRUE(Inspect::Click(set.window->GetHWND(), c.button));
    // Closing goes through the message loop, so messages are pumped until the window reports that
    // it has closed.
    EXPECT_TRUE(kit::PumpUntil([&] { return set.window->closed(); }));
    EXPECT_EQ(config->gameFolder.Get(), c.gameFolderAfter);
    EXPECT_EQ(ReadGameInfo(hardConfig, L"game_install_path"), L"/games/kept/");
  }
}

// The old folder holds no game files, so choosing D:/new moves nothing: the installation suffix
// "dvgame_sg7/game/" is added to the chosen folder, and the result is shown, set and stored at
// once.
TEST_F(WindowSetTest, AFolderWithNothingToCopyBecomesTheFolderShownAndStored) {
  std::filesystem::create_directories(world.Path("d/new"));
  world.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world.Path("d"));
  world.WriteFile("work/hardConfig.ini", "[GameInfo]\r\ngame_install_path=D:/old/dvgame_sg7/game/\r\n");
  win32_standin::SetBrowseForFolderHandler(
      [](win32_standin::BrowseForFolderDialog&) -> std::optional<std::wstring> { return L"D:/new"; });
  std::shared_ptr<GameConfig> config = Config("1");
  OpenWindowSet set(config, workDir);

  EXPECT_TRUE(Inspect::Click(set.window->GetHWND(), L"btn_change_folder"));
  // The browse handler is cleared right after the click, so a later test does not get this canned
  // answer.
  win32_standin::SetBrowseForFolderHandler(nullptr);
  EXPECT_EQ(set.Read(L"path_edit")->text, L"D:/new/dvgame_sg7/game/");
  EXPECT_EQ(config->gameFolder.Get(), "D:/new/dvgame_sg7/game/");
  EXPECT_EQ(ReadGameInfo(hardConfig, L"game_install_path"), L"D:/new/dvgame_sg7/game/");
}

// The settings window stores and shows a moved game's folder when the copy reports its end, and
// only then is the old folder removed.
TEST_F(WindowSetTest, AMovedGameBecomesTheFolderShownWhenTheCopyReports) {
  world.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world.Path("d"));
  world.WriteFile("d/old/dvgame_sg7/game/game.exe", "exe");
  std::filesystem::create_directories(world.Path("d/new"));
  world.WriteFile("work/hardConfig.ini", "[GameInfo]\r\ngame_install_path=D:/old/dvgame_sg7/game/\r\n");
  win32_standin::SetBrowseForFolderHandler(
      [](win32_standin::BrowseForFolderDialog&) -> std::optional<std::wstring> { return L"D:/new"; });
  std::shared_ptr<GameConfig> config = Config("1");
  OpenWindowSet set(config, workDir);
  // A second thread waits for the migration dialog to appear and confirms it, while the main
  // thread clicks the change-folder button; when several such windows exist, the last one listed
  // is used.
  std::thread player([] {
    HWND ask = nullptr;
    ASSERT_TRUE(kit::WaitUntil([&] {
      for (HWND dialog : Inspect::WindowsOfClass(L"MigrationTips")) ask = dialog;
      return ask != nullptr;
    }));
    EXPECT_TRUE(Inspect::Click(ask, L"btn_apply"));
  });

  EXPECT_TRUE(Inspect::Click(set.window->GetHWND(), L"btn_change_folder"));
  player.join();
  win32_standin::SetBrowseForFolderHandler(nullptr);
  // The copy reports its end through the message loop, so messages are pumped until the field
  // shows the new folder.
  EXPECT_TRUE(kit::PumpUntil([&] { return set.Read(L"path_edit")->text == L"D:/new/dvgame_sg7/game/"; }));
  EXPECT_EQ(config->gameFolder.Get(), "D:/new/dvgame_sg7/game/");
  EXPECT_EQ(ReadGameInfo(hardConfig, L"game_install_path"), L"D:/new/dvgame_sg7/game/");
  EXPECT_EQ(kit::ReadFile(world.Path("d/new/dvgame_sg7/game/game.exe")), "exe");
  // Removing the old folder can finish after the new folder is shown, so the test waits for it
  // instead of checking once.
  EXPECT_TRUE(kit::WaitUntil([&] { return !std::filesystem::exists(world.Path("d/old/dvgame_sg7")); }));
}

// args: "check" or "uncheck". Opens the settings of installation "sg7" and sets the box; exits
// with 0 when the box showed the Run value's state on opening as "shown" (second argument: "on"
// or "off"), 2 when not, 3 when the box could not be set.
KIT_CHILD_MODE(window_set_boot) {
  SkinsInUse skins;
  // The work folder is the placed launcher's own folder, so this child reads and writes settings
  // beside the program that the test placed.
  OpenWindowSet set(Config("0"), GetExeDir());
  const bool shown = set.Read(L"btn_boot")->selected;
  // The box's state when the window opens must match the second argument, which shows that this
  // process sees the Run value left by the earlier run.
  if (shown != (args.at(1) == "on")) return 2;
  if (!Inspect::SelectOption(set.window->GetHWND(), L"btn_boot", args.at(0) == "check")) return 3;
  return 0;
}

// The first run checks the box from off and writes the quoted path, four spaces and
// "/auto_start=1"; the second run must see it on and unchecking must delete the value.
TEST(WindowSetBoot, TheBootBoxSetsTheRunValueThatAnotherProcessReads) {
  kit::TempWorld world;
  const std::string launcher = world.Path("inst/app/dvLauncher");
  kit::PlaceProgram(launcher);
  auto run = [&](const char* action, const char* shown) {
    return kit::ChildProcess::Start(launcher, {"--kit-child=window_set_boot", action, shown}).Wait();
  };
  auto runValue = [] {
    RegistryKey key;
    std::wstring value;
    key.Open(HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", true, false);
    return key.GetString(L"dvgame_sg7", value) ? value : L"<none>";
  };

  EXPECT_EQ(run("check", "off"), 0);
  EXPECT_EQ(runValue(), L"\"" + Utf8ToWide(launcher) + L"\"    /auto_start=1");
  EXPECT_EQ(run("uncheck", "on"), 0);
  EXPECT_EQ(runValue(), L"<none>");
}

}  // namespace
}  // namespace GAMELAUNCHER
