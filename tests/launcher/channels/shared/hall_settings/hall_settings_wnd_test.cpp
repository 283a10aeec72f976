// The settings window on the repository's skin, driven through the toolkit's inspection API: what
// it shows of the stored settings, the language it switches, what its boxes write, and how its
// owner keeps one window and forgets it once it is gone.
#include "channels/shared/hall_settings/hall_settings_wnd.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "channels/shared/hall_settings/hall_settings.h"
#include "hall_settings_world.h"
#include "kit/message_pump.h"
#include "kit/plain_window.h"
#include "support/system/registry_key.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

namespace Inspect = DuiLib::Inspect;
using hall_settings_test::HallSettingsWorld;

using HallSettingsWndTest = HallSettingsWorld;

// Returns the named string from the current user's Run key, or nothing when the key cannot be
// opened or the value is missing. The boot box is judged only by this value.
std::optional<std::wstring> RunValue(const std::wstring& name) {
  RegistryKey key;
  std::wstring value;
  if (!key.Open(HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", true, false)) return {};
  if (!key.GetString(name, value)) return {};
  return value;
}

struct StoredCase {
  const char* name;
  const char* openAutoInstallPath;
  // An empty file means the test deletes hardConfig.ini and does not write an empty one.
  std::string file;  // "" for no hardConfig.ini
  bool pathRowShown;
  bool gameExitChecked;
};

TEST_F(HallSettingsWndTest, ShowsTheStoredSettings) {
  const StoredCase cases[] = {
      {"moving offered, back to login off", "1", "[GameInfo]\r\nrestart_login=no\r\n", true, false},
      {"no moving, back to login on", "0", "[GameInfo]\r\nrestart_login=yes\r\n", false, true},
      {"no hardConfig.ini: back to login on", "0", "", false, true},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The world outlives the cases, so the previous case's file is removed first. Resetting
    // settings makes Open build a new window, which reads the fresh file and configuration.
    std::filesystem::remove(world.Path("work/hardConfig.ini"));
    if (!c.file.empty()) world.WriteFile("work/hardConfig.ini", c.file);
    config->openAutoInstallPath = c.openAutoInstallPath;
    settings.reset();
    ASSERT_TRUE(Open());
    // The path row appears only when openAutoInstallPath is "1"; the path edit then shows the
    // configured game folder.
    EXPECT_EQ(Read(L"path_verlayout")->shown, c.pathRowShown);
    if (c.pathRowShown) {
      EXPECT_EQ(Read(L"path_edit")->text, L"D:/old/dvgame_sg7/game/");
    }
    // The back-to-login box is on when restart_login is "yes" and also when the file is missing
    // entirely.
    EXPECT_EQ(Read(L"btn_game_exit")->selected, c.gameExitChecked);
    EXPECT_FALSE(Read(L"btn_boot")->selected) << "no Run value in this world";
  }
}

TEST_F(HallSettingsWndTest, TheLanguageListSwitchesTheLanguageAndReloadsTheLoginPage) {
  ASSERT_TRUE(Open());
  // The list holds the host's two languages in languageOrder, with the current one, en, selected
  // first.
  EXPECT_EQ(Read(L"lang_list")->itemCount, 2);
  EXPECT_EQ(Read(L"lang_list")->curSel, 0) << "the current language";
  // The apply button appears only while the selection differs from the current language. Applying
  // sets the host's language and calls the reload callback that Open counts in reloads.
  EXPECT_FALSE(Read(L"btn_langapply")->shown);

  ASSERT_TRUE(Inspect::SelectListItem(hwnd, L"lang_list", 1));
  EXPECT_TRUE(Read(L"btn_langapply")->shown);
  ASSERT_TRUE(Inspect::Click(hwnd, L"btn_langapply"));
  EXPECT_EQ(host.language, "zh_CN");
  EXPECT_EQ(reloads, 1);
  EXPECT_FALSE(Read(L"btn_langapply")->shown) << "the selection is the language now";

  ASSERT_TRUE(Inspect::SelectListItem(hwnd, L"lang_list", 0));
  EXPECT_TRUE(Read(L"btn_langapply")->shown);
}

// "fr" is not in the list, so the first entry is selected. Since that differs from the current
// language, apply is offered, and clicking it switches to en.
TEST_F(HallSettingsWndTest, ALanguageOutsideTheListSelectsTheFirstAndOffersIt) {
  host.language = "fr";
  ASSERT_TRUE(Open());
  EXPECT_EQ(Read(L"lang_list")->curSel, 0);
  ASSERT_TRUE(Inspect::Click(hwnd, L"btn_langapply"));
  EXPECT_EQ(host.language, "en");
  EXPECT_EQ(reloads, 1);
}

struct BootCase {
  const char* name;
  std::wstring sdkFolderName;
  std::wstring runValueName;
};

TEST_F(HallSettingsWndTest, TheBootBoxSetsTheRunValueOfTheGamesFolderName) {
  // With no configured folder name, the Run value is named "dvgame_" followed by the sguid, "sg7"
  // in this world.
  const BootCase cases[] = {
      {"the configured folder name", L"KovexGame", L"KovexGame"},
      {"none: dvgame_ and the instance id", L"", L"dvgame_sg7"},
  };
  for (const BootCase& c : cases) {
    SCOPED_TRACE(c.name);
    config->sdkFolderName = c.sdkFolderName;
    settings.reset();
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Inspect::SelectOption(hwnd, L"btn_boot", true));
    const std::optional<std::wstring> value = RunValue(c.runValueName);
    ASSERT_TRUE(value.has_value());
    // The stored command ends with the 18-character suffix: a closing quote, four blanks and
    // /auto_start=1.
    EXPECT_EQ(value->substr(value->size() - 18), L"\"    /auto_start=1");
    // A fresh window reads the box state back from the Run value, and turning the box off deletes
    // that value.
    settings.reset();
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Read(L"btn_boot")->selected) << "read back on opening";
    ASSERT_TRUE(Inspect::SelectOption(hwnd, L"btn_boot", false));
    EXPECT_FALSE(RunValue(c.runValueName).has_value());
  }
}

TEST_F(HallSettingsWndTest, TheBackToLoginBoxWritesOnlyAnExistingFile) {
  ASSERT_TRUE(Open());
  // Turning the box off with no hardConfig.ini writes nothing, so the file is still absent
  // afterwards.
  ASSERT_TRUE(Inspect::SelectOption(hwnd, L"btn_game_exit", false));
  EXPECT_FALSE(HardConfigExists(HardConfig())) << "never created for the switch";

  world.WriteFile("work/hardConfig.ini", "[GameInfo]\r\nrestart_login=yes\r\n");
  // The box is still off from the first switch, so it is turned on first; the following off then
  // has to write "no" into the now-existing file.
  ASSERT_TRUE(Inspect::SelectOption(hwnd, L"btn_game_exit", true));
  ASSERT_TRUE(Inspect::SelectOption(hwnd, L"btn_game_exit", false));
  EXPECT_EQ(ReadGameInfo(HardConfig(), L"restart_login"), L"no");
  ASSERT_TRUE(Inspect::SelectOption(hwnd, L"btn_game_exit", true));
  EXPECT_EQ(ReadGameInfo(HardConfig(), L"restart_login"), L"yes");
}

TEST_F(HallSettingsWndTest, ASecondShowKeepsTheOpenWindowAndCloseAsksItToGo) {
  ASSERT_TRUE(Open());
  // Showing again while the window is open keeps the same window object, and only one window of
  // its class exists.
  HallSettingsWnd* first = settings->window();
  ASSERT_TRUE(Open());
  EXPECT_EQ(settings->window(), first);
  EXPECT_EQ(Inspect::WindowsOfClass(L"WangYouWindowSet").size(), 1u);

  // Close only asks the window to go. Messages are pumped until it reports itself closed, and the
  // next Open then builds a new window and updates hwnd.
  settings->Close();
  EXPECT_TRUE(kit::PumpUntil([&] { return first->closed(); }));
  EXPECT_FALSE(IsWindow(hwnd));
  ASSERT_TRUE(Open());
  EXPECT_TRUE(IsWindow(hwnd)) << "a new window after the closed one";
}

// The login page's window going takes the settings window with it, without WM_CLOSE: the owner
// must still see it closed, or it would keep a dead window and never open another.
TEST_F(HallSettingsWndTest, AWindowDestroyedWithItsParentCountsAsClosed) {
  const HWND loginPage = kit::CreatePlainWindow(WS_OVERLAPPEDWINDOW, 0, 0, 800, 600);
  ASSERT_NE(loginPage, nullptr);
  settings = std::make_unique<HallSettings>();
  // The settings window is shown with the plain window as its parent and a reload callback that
  // does nothing.
  ASSERT_TRUE(settings->Show(loginPage, channelHost(), config, [] {}));
  HallSettingsWnd* first = settings->window();
  const HWND firstWnd = first->GetHWND();

  // Destroying the parent destroys the settings window synchronously. The owner must see it as
  // closed without any pumping and must open a new window on the next Show.
  DestroyWindow(loginPage);
  EXPECT_FALSE(IsWindow(firstWnd));
  EXPECT_TRUE(first->closed());
  ASSERT_TRUE(Open());
  EXPECT_TRUE(IsWindow(hwnd));
}

}  // namespace
}  // namespace GAMELAUNCHER
