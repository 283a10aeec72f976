// The click on "change folder" after the choice of a folder, driven through the toolkit: a
// player thread answers the dialogs the UI thread (the test's) shows modally.
#include "core/app/migration/game_folder_change.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "UIlib.h"
#include "core/app/migration/migration_dialogs.h"
#include "core/app/settings/install_path_setting.h"
#include "core/base/config/game_config.h"
#include "kit/gate.h"
#include "kit/message_pump.h"
#include "kit/wait.h"
#include "migration/migration_world.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

namespace Inspect = DuiLib::Inspect;
namespace fs = std::filesystem;
using Outcome = FolderMigration::Outcome;

// Prefixes that WaitForDialog matches against the start of a MigrationTips dialog's "content"
// label. kAsk is the question that a yes answers. kUnsuitable is the refusal shown both for an
// unsuitable drive and for overlapping folders. kMigrating is the progress text before any
// percentage is added, so it matches the progress dialog at every percentage.
constexpr const wchar_t* kAsk = L"是否需要迁移游戏目录?";
constexpr const wchar_t* kUnsuitable = L"该磁盘目录不符合要求，请检查!";
constexpr const wchar_t* kMigrating = L"迁徙中...";

class GameFolderChangeTest : public migration_test::MigrationWorld {
 protected:
  // Loads res.xml from the file resources under DV_RES_DIR so that the dialogs' XML skins resolve.
  // The destructor's Term call pairs with this setup for each test.
  GameFolderChangeTest() {
    DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
    DuiLib::CPaintManagerUI::SetResourcePath(L"" DV_RES_DIR);
    DuiLib::CResourceManager::GetInstance()->LoadResource(L"res.xml");
  }
  ~GameFolderChangeTest() override { DuiLib::CPaintManagerUI::Term(); }

  // The dialog showing content, once it is there.
  static HWND WaitForDialog(const std::wstring& content) {
    HWND found = nullptr;
    // Scans every MigrationTips window on each poll and keeps the last one whose label starts with
    // content. rfind at position 0 is a prefix test. If nothing matches before kit::WaitUntil
    // stops, found stays nullptr and the callers' ASSERT_NE fails.
    kit::WaitUntil([&] {
      for (HWND dialog : Inspect::WindowsOfClass(L"MigrationTips")) {
        std::optional<Inspect::ControlState> label = Inspect::ReadControl(dialog, L"content");
        if (label && label->text.rfind(content, 0) == 0) found = dialog;
      }
      return found != nullptr;
    });
    return found;
  }

  // Runs the click with a player who does what play says, and records what was saved and how a
  // copy it started ended.
  GameFolderChange Change(const std::wstring& chosen, const std::function<void()>& play) {
    // The player must start before ChangeGameFolder, because the dialogs are modal on this thread
    // and the call does not return until they are answered. Starting the player afterwards would
    // leave the test stuck in the first dialog.
    std::thread player(play);
    FolderMigration migration;
    // The save callback only records each target in order, so an empty saved proves that nothing
    // was stored.
    GameFolderChange change = ChangeGameFolder(nullptr, kGame, chosen, L"dvgame_s", migration,
                                               [&](const std::wstring& target) { saved.push_back(target); });
    // ChangeGameFolder may return while a copy it started is still running, and the copy's end
    // reaches this thread as a message. PumpUntil therefore keeps the loop turning until the
    // outcome leaves kRunning.
    player.join();
    EXPECT_TRUE(kit::PumpUntil([&] { return migration.outcome() != Outcome::kRunning; }));
    // When no copy was started, the outcome stays kNone; the no-move cases assert exactly that.
    outcome = migration.outcome();
    migration.Finish();
    return change;
  }

  std::vector<std::wstring> saved;
  // Change overwrites this on every call, so each case reads its own result.
  Outcome outcome = Outcome::kNone;
};

// Saved the way the settings window saves it: the configuration's game folder and hardConfig.ini.
TEST_F(GameFolderChangeTest, AYesMovesTheGameAndStoresTheNewFolder) {
  WriteGame();
  // The key starts as "old", so reading the new folder back later proves that SaveInstallPath
  // rewrote the ini file.
  const std::string hardConfig = world_.WriteFile("work/hardConfig.ini", "[GameInfo]\ngame_install_path=old\n");
  const std::wstring workDir = Utf8ToWide(world_.Path("work") + "/");
  GameConfig config;
  // This player answers only the question; btn_apply is the yes that starts the copy.
  std::thread player([] {
    HWND ask = WaitForDialog(kAsk);
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(Inspect::Click(ask, L"btn_apply"));
  });
  FolderMigration migration;
  const GameFolderChange change =
      ChangeGameFolder(nullptr, kGame, L"D:/new/", L"dvgame_s", migration,
                       [&](const std::wstring& target) { SaveInstallPath(config, workDir, target); });
  player.join();
  EXPECT_EQ(change.step, MigrationStep::kAsk);
  EXPECT_TRUE(kit::PumpUntil([&] { return migration.outcome() != Outcome::kRunning; }));
  EXPECT_EQ(migration.outcome(), Outcome::kMoved);
  // Choosing D:/new/ gives the target D:/new/dvgame_s/game/, so the game's res/ver.ini must now
  // sit at new/dvgame_s/game/res/ver.ini on D:.
  EXPECT_EQ(kit::ReadFile(OnD("new/dvgame_s/game/res/ver.ini")), "1.0");
  EXPECT_EQ(config.gameFolder.Get(), "D:/new/dvgame_s/game/");
  // The empty default means a missing key reads as "", which fails the comparison below.
  WCHAR stored[1024] = {};
  GetPrivateProfileStringW(L"GameInfo", L"game_install_path", L"", stored, 1024, Utf8ToWide(hardConfig).c_str());
  EXPECT_EQ(std::wstring(stored), L"D:/new/dvgame_s/game/");
}

TEST_F(GameFolderChangeTest, NoYesNoMove) {
  // Each case answers the single dialog its choice leads to: closebtn dismisses the question
  // without a yes. The refused choices show only the kUnsuitable dialog, whose apply button just
  // acknowledges it.
  struct Case {
    const char* name;
    std::wstring chosen;
    std::wstring dialog;  // the content of the dialog the player answers
    const wchar_t* button;
    MigrationStep step;
  } cases[] = {
      {"the question closed", L"D:/new/", kAsk, L"closebtn", MigrationStep::kAsk},
      {"a removable drive", L"E:/", kUnsuitable, L"btn_apply", MigrationStep::kUnsuitableDrive},
      {"a folder inside the game", L"D:/old/dvgame_s/game/res/", kUnsuitable, L"btn_apply",
       MigrationStep::kOverlapping},
  };
  // The game is written once; because no case may move it, every case starts from the same game.
  WriteGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lives across all cases, so the records of the previous case are cleared.
    saved.clear();
    const GameFolderChange change = Change(c.chosen, [&] {
      HWND dialog = WaitForDialog(c.dialog);
      ASSERT_NE(dialog, nullptr);
      EXPECT_TRUE(Inspect::Click(dialog, c.button));
    });
    EXPECT_EQ(change.step, c.step);
    EXPECT_EQ(outcome, Outcome::kNone);
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(kit::ReadFile(OnD("old/dvgame_s/game/res/ver.ini")), "1.0");
    // Neither possible target may exist: new/dvgame_s for the first two cases, and the folder
    // nested inside res for the overlapping case.
    EXPECT_FALSE(fs::exists(OnD("new/dvgame_s")));
    EXPECT_FALSE(fs::exists(OnD("old/dvgame_s/game/res/dvgame_s")));
  }
}

TEST_F(GameFolderChangeTest, NothingToCopyOnlySaves) {
  // No game is written, so there is nothing to copy. The plan is kSaveOnly, no dialog appears, the
  // player does nothing, and the target is saved directly.
  const GameFolderChange change = Change(L"D:/new/", [] {});
  EXPECT_EQ(change.step, MigrationStep::kSaveOnly);
  EXPECT_EQ(saved, std::vector<std::wstring>{L"D:/new/dvgame_s/game/"});
}

TEST_F(GameFolderChangeTest, ClosingTheProgressDialogStopsTheCopy) {
  WriteGame();
  // 3000 extra files keep the copy running long enough for the player to close the progress dialog
  // before it ends.
  constexpr int kManyFiles = 3000;
  for (int i = 0; i < kManyFiles; ++i) WriteOnD("old/dvgame_s/game/many/" + std::to_string(i), "x");
  const GameFolderChange change = Change(L"D:/new/", [] {
    HWND ask = WaitForDialog(kAsk);
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(Inspect::Click(ask, L"btn_apply"));
    HWND progress = WaitForDialog(kMigrating);
    ASSERT_NE(progress, nullptr);
    // Posting means the player thread does not wait for the UI thread to handle the close.
    PostMessageW(progress, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(change.step, MigrationStep::kAsk);
  // A cancelled copy saves nothing and leaves the old game in place.
  EXPECT_EQ(outcome, Outcome::kCancelled);
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(kit::ReadFile(OnD("old/dvgame_s/game/res/ver.ini")), "1.0");
}

// The player closes the progress dialog while the worker is busy inside a file (held there): the
// click returns at once, and the copy's end is reported on this thread once the worker goes on.
TEST_F(GameFolderChangeTest, ClosingTheProgressDialogFreesTheUiThreadWhileTheCopyIsBusy) {
  WriteGame();
  // A file of 1 << 20 bytes is large enough that chunkCopied fires while the worker is inside it.
  WriteOnD("old/dvgame_s/game/big.pak", std::string(1 << 20, 'b'));
  kit::Gate gate;
  std::atomic<bool> leftGate{false};
  MigrationLimits limits;
  // On its first chunk the worker blocks at the gate; leftGate records whether it ever got past.
  limits.chunkCopied = [&] {
    gate.Wait();
    leftGate = true;
  };
  FolderMigration migration(limits);
  std::thread player([&] {
    HWND ask = WaitForDialog(kAsk);
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(Inspect::Click(ask, L"btn_apply"));
    HWND progress = WaitForDialog(kMigrating);
    ASSERT_NE(progress, nullptr);
    // The dialog is closed only once the worker is held at the gate, so the close lands in the
    // middle of a file.
    ASSERT_TRUE(kit::WaitUntil([&] { return gate.arrivals() == 1; }));
    PostMessageW(progress, WM_CLOSE, 0, 0);
  });
  const GameFolderChange change = ChangeGameFolder(nullptr, kGame, L"D:/new/", L"dvgame_s", migration,
                                                   [&](const std::wstring& target) { saved.push_back(target); });
  // This is read before the gate opens; a true value shows that ChangeGameFolder returned without
  // waiting for the held worker.
  const bool copyHeldOnReturn = !leftGate;
  player.join();
  EXPECT_EQ(change.step, MigrationStep::kAsk);
  EXPECT_TRUE(copyHeldOnReturn);
  // While the worker is held, the close has not yet become an outcome.
  EXPECT_EQ(migration.outcome(), Outcome::kRunning);

  // Opening the gate lets the worker continue; it then sees the cancel, and its end is pumped in
  // on this thread.
  gate.Open();
  EXPECT_TRUE(kit::PumpUntil([&] { return migration.outcome() != Outcome::kRunning; }));
  EXPECT_EQ(migration.outcome(), Outcome::kCancelled);
  // There is still one arrival: the worker stopped after the chunk it was held in and copied no
  // further chunk.
  EXPECT_EQ(gate.arrivals(), 1);
  EXPECT_TRUE(saved.empty());
  // Not even the top folder D:/new is left behind.
  EXPECT_FALSE(fs::exists(OnD("new")));
  EXPECT_EQ(kit::ReadFile(OnD("old/dvgame_s/game/res/ver.ini")), "1.0");
}

// A dialog's callback that shows the next dialog; the sanitizer build reports a use after free.
TEST_F(GameFolderChangeTest, ACallbackMayShowTheNextDialog) {
  std::vector<std::wstring> answers;
  // The click on the first dialog returns only when its callback, and so the next dialog, is
  // done: a second player answers the next one.
  std::thread firstPlayer([] {
    // The first dialog is answered with btn_cancle, which the expected answers show as the result
    // "cancle".
    HWND first = WaitForDialog(L"first");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Inspect::Click(first, L"btn_cancle"));
  });
  std::thread nextPlayer([] {
    HWND next = WaitForDialog(L"next");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(Inspect::Click(next, L"btn_apply"));
  });
  // The 7 passed last comes back as the callback's userValue, which gives "cancle/7".
  ShowMigrationTips(
      L"", L"first", L"yes", L"no", nullptr, L"XML_MIGRATION_TIPS",
      [&](const std::wstring& result, const std::wstring&, int userValue) {
        answers.push_back(result + L"/" + std::to_wstring(userValue));
        // The nested call blocks inside the callback until nextPlayer clicks; its return value
        // becomes the second answer.
        answers.push_back(ShowMigrationTips(L"", L"next", L"ok", L"", nullptr, L"XML_MIGRATION_TIPS", nullptr, 0));
      },
      7);
  firstPlayer.join();
  nextPlayer.join();
  EXPECT_EQ(answers, (std::vector<std::wstring>{L"cancle/7", L"ok"}));
  // Once the outer call returns, both dialogs must be gone.
  EXPECT_TRUE(Inspect::WindowsOfClass(L"MigrationTips").empty());
}

// The progress dialog's text for each progress message.
TEST_F(GameFolderChangeTest, ProgressText) {
  // The percentage is copied * 100 / total, truncated: 2 of 3 gives 200 / 3 = 66. Zero copied, a
  // zero total, and a WPARAM of -1 all keep the plain kMigrating text.
  struct Case {
    const char* name;
    WPARAM copied;
    LPARAM total;
    std::wstring text;
  } cases[] = {
      {"part copied", 57, 100, L"迁徙中...57%"},
      {"truncated", 2, 3, L"迁徙中...66%"},
      {"all copied", 3, 3, L"迁徙中...100%"},
      {"nothing copied yet", 0, 100, kMigrating},
      {"no total", 5, 0, kMigrating},
      {"a negative count", static_cast<WPARAM>(-1), 10, kMigrating},
  };
  for (const Case& c : cases) {
    std::optional<Inspect::ControlState> label;
    // SendMessageW runs the progress handler before it returns, so the label read afterwards shows
    // the update. The posted WM_CLOSE then ends the dialog so that ShowMigrationProgress returns.
    ShowMigrationProgress(L"", kMigrating, nullptr, L"XML_MIGRATION_COPY_LOADING", [&](HWND dialog) {
      SendMessageW(dialog, MigrationProgressMessage, c.copied, c.total);
      label = Inspect::ReadControl(dialog, L"content");
      PostMessageW(dialog, WM_CLOSE, 0, 0);
    });
    ASSERT_TRUE(label) << c.name;
    EXPECT_EQ(label->text, c.text) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
