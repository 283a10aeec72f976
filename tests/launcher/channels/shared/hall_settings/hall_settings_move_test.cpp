// Moving the game's folder from the settings window: the folder dialog answered by the test, the
// migration's dialogs answered by a player thread while the window's thread runs their modal
// loops, and real files on a temporary D: drive.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "hall_settings_world.h"
#include "kit/message_pump.h"
#include "kit/wait.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

namespace Inspect = DuiLib::Inspect;
namespace fs = std::filesystem;

constexpr const wchar_t* kAskToMove = L"Do you need to migrate the game directory?";

class HallSettingsMoveTest : public hall_settings_test::HallSettingsWorld {
 protected:
  HallSettingsMoveTest() {
    WriteOnD("old/dvgame_sg7/game/game.exe", "exe");
    WriteOnD("old/dvgame_sg7/game/res/ver.ini", "1.0");
    world.WriteFile("work/hardConfig.ini", "[GameInfo]\r\ngame_install_path=D:/old/dvgame_sg7/game/\r\n");
  }
  ~HallSettingsMoveTest() override { win32_standin::SetBrowseForFolderHandler(nullptr); }

  // The folder dialog answers with chosen; what it showed is kept.
  void ChooseInFolderDialog(const std::wstring& chosen) {
    win32_standin::SetBrowseForFolderHandler([this, chosen](win32_standin::BrowseForFolderDialog& dialog) {
      prompt = dialog.prompt();
      statusText = dialog.statusText();
      return std::optional<std::wstring>(chosen);
    });
  }

  // The migration dialog whose content starts with the text, once it is there.
  static HWND WaitForTips(const std::wstring& content) {
    HWND found = nullptr;
    kit::WaitUntil([&] {
      for (HWND dialog : Inspect::WindowsOfClass(L"MigrationTips")) {
        const std::optional<Inspect::ControlState> label = Inspect::ReadControl(dialog, L"content");
        if (label && label->text.rfind(content, 0) == 0) found = dialog;
      }
      return found != nullptr;
    });
    return found;
  }

  // Clicks "change folder" while a player presses the button of the dialog showing content.
  void ChangeFolderAnswering(const std::wstring& content, const wchar_t* button) {
    std::thread player([&] {
      const HWND dialog = WaitForTips(content);
      ASSERT_NE(dialog, nullptr) << testing::PrintToString(content);
      EXPECT_TRUE(Inspect::Click(dialog, button));
    });
    EXPECT_TRUE(Inspect::Click(hwnd, L"btn_change_folder"));
    player.join();
  }

  void ExpectTheGameStayed() {
    EXPECT_EQ(config->gameFolder.Get(), kGame);
    EXPECT_EQ(Read(L"path_edit")->text, L"D:/old/dvgame_sg7/game/");
    EXPECT_EQ(ReadGameInfo(HardConfig(), L"game_install_path"), L"D:/old/dvgame_sg7/game/");
    EXPECT_EQ(kit::ReadFile(OnD("old/dvgame_sg7/game/game.exe")), "exe");
    EXPECT_EQ(kit::ReadFile(OnD("old/dvgame_sg7/game/res/ver.ini")), "1.0");
  }

  std::wstring prompt;
  std::wstring statusText;
};

TEST_F(HallSettingsMoveTest, AYesMovesTheGameAndStoresItsNewFolder) {
  fs::create_directories(OnD("new"));
  ChooseInFolderDialog(L"D:/new");
  ASSERT_TRUE(Open());

  ChangeFolderAnswering(kAskToMove, L"btn_apply");
  EXPECT_EQ(prompt, L"Select Game Path：");
  EXPECT_EQ(statusText, L"D:/old/dvgame_sg7/game/");
  EXPECT_TRUE(kit::PumpUntil([&] { return Read(L"path_edit")->text == L"D:/new/dvgame_sg7/game/"; }));
  EXPECT_EQ(config->gameFolder.Get(), "D:/new/dvgame_sg7/game/");
  EXPECT_EQ(ReadGameInfo(HardConfig(), L"game_install_path"), L"D:/new/dvgame_sg7/game/");
  EXPECT_EQ(kit::ReadFile(OnD("new/dvgame_sg7/game/game.exe")), "exe");
  EXPECT_EQ(kit::ReadFile(OnD("new/dvgame_sg7/game/res/ver.ini")), "1.0");
  EXPECT_TRUE(kit::WaitUntil([&] { return !fs::exists(OnD("old")) || fs::is_empty(OnD("old")); }));
}

struct RefusedCase {
  const char* name;
  std::wstring chosen;
  std::wstring notice;
};

TEST_F(HallSettingsMoveTest, RefusedFoldersLeaveTheGameWhereItIs) {
  const RefusedCase cases[] = {
      {"not plain ASCII", L"D:/new-games", L"Please install in a path with only English letters."},
      {"a removable drive", L"E:/", L"Insufficient disk space."},
      {"inside the game", L"D:/old/dvgame_sg7/game/res",
       L"The chosen folder does not meet the requirements, please check!"},
      {"a link into the game", L"D:/linked",
       L"The chosen folder does not meet the requirements, please check!"},
  };
  fs::create_directory_symlink(OnD("old/dvgame_sg7/game/res"), OnD("linked"));
  ASSERT_TRUE(Open());
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChooseInFolderDialog(c.chosen);
    ChangeFolderAnswering(c.notice, L"btn_apply");
    ExpectTheGameStayed();
    EXPECT_FALSE(fs::exists(OnD("old/dvgame_sg7/game/res/dvgame_sg7")));
    EXPECT_FALSE(fs::exists(OnD("new-games")));
  }
}

TEST_F(HallSettingsMoveTest, ClosingTheQuestionMovesNothing) {
  fs::create_directories(OnD("new"));
  ChooseInFolderDialog(L"D:/new");
  ASSERT_TRUE(Open());
  ChangeFolderAnswering(kAskToMove, L"closebtn");
  ExpectTheGameStayed();
  EXPECT_FALSE(fs::exists(OnD("new/dvgame_sg7")));
}

// A move that fails part way takes back only what it copied: what the player already kept in the
// target folder stays, and a file it replaced comes back.
TEST_F(HallSettingsMoveTest, AFailedMoveKeepsWhatTheTargetHeldBefore) {
  WriteOnD("new/dvgame_sg7/game/saves/slot1", "player's save");
  WriteOnD("new/dvgame_sg7/game/game.exe", "older exe");
  // A folder where the game has a file: that file cannot be copied.
  WriteOnD("new/dvgame_sg7/game/res/ver.ini/keep", "kept");
  ChooseInFolderDialog(L"D:/new");
  ASSERT_TRUE(Open());

  ChangeFolderAnswering(kAskToMove, L"btn_apply");
  ExpectTheGameStayed();
  EXPECT_EQ(kit::ReadFile(OnD("new/dvgame_sg7/game/saves/slot1")), "player's save");
  EXPECT_EQ(kit::ReadFile(OnD("new/dvgame_sg7/game/game.exe")), "older exe");
  EXPECT_EQ(kit::ReadFile(OnD("new/dvgame_sg7/game/res/ver.ini/keep")), "kept");
}

}  // namespace
}  // namespace GAMELAUNCHER
