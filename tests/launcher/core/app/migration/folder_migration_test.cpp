/*
 * Moves a game folder under old/dvgame_s/game to a target folder with FolderMigration, then checks
 * the files, the links, the player's own folders and the progress messages. Each run is started
 * with Start, given the game, the target, the number of files expected and an optional dialog, and
 * then awaited with WaitOutcome. When fewer files are found than were counted, the run fails,
 * which is how several cases force a failure. Failure and cancellation must leave the game where
 * it was and remove only what the run created in the target. SaveGameInstallPath stores the new
 * folder in the config and in an existing hardConfig.ini.
 */
#include "core/app/migration/folder_migration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "core/app/migration/install_path_store.h"
#include "core/base/config/game_config.h"
#include "kit/plain_window.h"
#include "kit/wait.h"
#include "migration/migration_world.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace {

using GAMELAUNCHER::FolderMigration;
using GAMELAUNCHER::Utf8ToWide;
using Outcome = GAMELAUNCHER::FolderMigration::Outcome;
using migration_test::MigrationWorld;
namespace fs = std::filesystem;

// Every entry below a folder, relative, links not followed.
std::set<std::string> ListTree(const std::string& folder) {
  // The error_code overloads make a missing folder give an empty set instead of throwing, and
  // iteration stops at the first error. With the default options, directory links are not
  // followed, so a link is listed as one entry.
  std::set<std::string> entries;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    entries.insert(fs::relative(it->path(), folder).string());
  }
  return entries;
}

class FolderMigrationTest : public MigrationWorld {
 protected:
  // A whole run of the game to target; returns once its clean-up is done too.
  Outcome Migrate(const std::wstring& target, int totalCount) {
    // A fresh FolderMigration serves each call. Start must succeed before WaitOutcome, and nullptr
    // means no progress dialog.
    FolderMigration migration;
    EXPECT_TRUE(migration.Start(kGame, target, totalCount, nullptr));
    return migration.WaitOutcome();
  }
  void ExpectGameIntact() const {
    EXPECT_EQ(kit::ReadFile(OnD("old/dvgame_s/game/game.exe")), "exe");
    EXPECT_EQ(kit::ReadFile(OnD("old/dvgame_s/game/res/data/init.dat")), "init");
    EXPECT_EQ(kit::ReadFile(OnD("old/dvgame_s/game/res/ver.ini")), "1.0");
  }
  // A folder of the player's that the target lands in: a note, and a folder named like one of
  // the game's.
  void WritePlayersFolder() const {
    WriteOnD("mine/notes.txt", "notes");
    WriteOnD("mine/res/keep.txt", "keep");
  }
  void ExpectPlayersFolderAsItWas() const {
    EXPECT_EQ(ListTree(OnD("mine")), (std::set<std::string>{"notes.txt", "res", "res/keep.txt"}));
    EXPECT_EQ(kit::ReadFile(OnD("mine/notes.txt")), "notes");
    EXPECT_EQ(kit::ReadFile(OnD("mine/res/keep.txt")), "keep");
  }
};

TEST_F(FolderMigrationTest, MovesTheGameAndStoresTheFolder) {
  WriteGame();
  // The key starts with the value "x", so the test can see it replaced by the new folder.
  const std::string hardConfig = world_.WriteFile("work/hardConfig.ini", "[GameInfo]\ngame_install_path=x\n");
  EXPECT_EQ(Migrate(L"D:/new/dvgame_s/game/", kGameFiles), Outcome::kMoved);
  EXPECT_EQ(kit::ReadFile(OnD("new/dvgame_s/game/game.exe")), "exe");
  EXPECT_EQ(kit::ReadFile(OnD("new/dvgame_s/game/res/data/init.dat")), "init");
  EXPECT_EQ(kit::ReadFile(OnD("new/dvgame_s/game/res/ver.ini")), "1.0");
  // Only the game's own top folder dvgame_s is removed, and its parent old stays.
  EXPECT_FALSE(fs::exists(OnD("old/dvgame_s")));
  EXPECT_TRUE(fs::exists(OnD("old")));

  GAMELAUNCHER::GameConfig config;
  // Updates both the config in memory and the game_install_path key of the existing file.
  GAMELAUNCHER::SaveGameInstallPath(config, Utf8ToWide(hardConfig), L"D:/new/dvgame_s/game/");
  EXPECT_EQ(config.gameFolder.Get(), "D:/new/dvgame_s/game/");
  // The buffer holds 1024 wide characters. The default L"" leaves it empty if the key was never
  // written.
  WCHAR stored[1024] = {};
  GetPrivateProfileStringW(L"GameInfo", L"game_install_path", L"", stored, 1024, Utf8ToWide(hardConfig).c_str());
  EXPECT_EQ(std::wstring(stored), L"D:/new/dvgame_s/game/");
}

TEST_F(FolderMigrationTest, StoringDoesNotCreateAMissingHardConfig) {
  GAMELAUNCHER::GameConfig config;
  // Only the path is formed here, and no file is written there.
  const std::string hardConfig = world_.Path("work/hardConfig.ini");
  GAMELAUNCHER::SaveGameInstallPath(config, Utf8ToWide(hardConfig), L"D:/new/");
  EXPECT_EQ(config.gameFolder.Get(), "D:/new/");
  EXPECT_FALSE(fs::exists(hardConfig));
}

// A failed run keeps the game where it was and takes nothing of the player's folder with the
// files it created there.
TEST_F(FolderMigrationTest, FailureRemovesOnlyWhatItCreated) {
  struct Case {
    const char* name;
    bool lockAGameFile;                  // held open without sharing, so the copy cannot read it
    std::set<std::string> playersFiles;  // more files of the player's in the target
    int totalCount;
  } cases[] = {
      {"a game file that cannot be read", true, {}, kGameFiles},
      {"a name the player's folder holds already", false, {"game.exe"}, kGameFiles},
      {"fewer files than counted", false, {}, kGameFiles + 1},
  };
  // Each case rebuilds old and mine from nothing, since an earlier case may have left files
  // behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(OnD("old"));
    fs::remove_all(OnD("mine"));
    WriteGame();
    WritePlayersFolder();
    // What mine must hold afterwards: the player's tree plus any extra files of theirs, and
    // nothing the run copied.
    std::set<std::string> expected{"notes.txt", "res", "res/keep.txt"};
    for (const std::string& file : c.playersFiles) {
      // A game.exe the player already owns makes the run fail on the name clash. The player's copy
      // must survive with its own content.
      WriteOnD("mine/" + file, "player's");
      expected.insert(file);
    }
    HANDLE locked = INVALID_HANDLE_VALUE;
    if (c.lockAGameFile) {
      // A share mode of 0 denies every other open while the handle lives, so the copy cannot read
      // ver.ini.
      locked = CreateFileW(Utf8ToWide(OnD("old/dvgame_s/game/res/ver.ini")).c_str(), GENERIC_READ, 0, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    }
    EXPECT_EQ(Migrate(L"D:/mine/", c.totalCount), Outcome::kFailed);
    // The handle is closed only after the outcome, so the file stays locked for the whole run.
    if (locked != INVALID_HANDLE_VALUE) CloseHandle(locked);
    ExpectGameIntact();
    EXPECT_EQ(ListTree(OnD("mine")), expected);
    EXPECT_EQ(kit::ReadFile(OnD("mine/notes.txt")), "notes");
    EXPECT_EQ(kit::ReadFile(OnD("mine/res/keep.txt")), "keep");
    for (const std::string& file : c.playersFiles) EXPECT_EQ(kit::ReadFile(OnD("mine/" + file)), "player's");
  }
}

// The player closes the progress dialog while the copy runs.
TEST_F(FolderMigrationTest, CancelStopsTheCopyAndKeepsThePlayersFiles) {
  WriteGame();
  // The 2000 extra files make the copy long enough for Cancel to land while it is still running.
  constexpr int kManyFiles = 2000;
  for (int i = 0; i < kManyFiles; ++i) WriteOnD("old/dvgame_s/game/many/" + std::to_string(i), "x");
  WritePlayersFolder();
  FolderMigration migration;
  ASSERT_TRUE(migration.Start(kGame, L"D:/mine/", kGameFiles + kManyFiles, nullptr));
  // Waiting until at least one file is copied makes sure the copy has started before Cancel.
  ASSERT_TRUE(kit::WaitUntil([&] { return migration.copiedCount() > 0; }));
  migration.Cancel();
  EXPECT_EQ(migration.WaitOutcome(), Outcome::kCancelled);
  // A copied count below the total shows that Cancel stopped the copy early, rather than the copy
  // finishing first.
  EXPECT_LT(migration.copiedCount(), kGameFiles + kManyFiles);
  ExpectGameIntact();
  // Every source file is still there, so cancelling moved nothing out of the game folder.
  EXPECT_EQ(ListTree(OnD("old/dvgame_s/game/many")).size(), static_cast<size_t>(kManyFiles));
  EXPECT_EQ(ListTree(OnD("mine")), (std::set<std::string>{"notes.txt", "res", "res/keep.txt"}));
}

// A link in the game folder, to a folder and to a file outside it.
TEST_F(FolderMigrationTest, LinksAreCopiedAsLinksAndNeverDeletedThrough) {
  struct Case {
    const char* name;
    int extraCount;  // more files expected than there are, so the run fails
    Outcome outcome;
  } cases[] = {
      {"a move", 0, Outcome::kMoved},
      {"a failed run", 1, Outcome::kFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(OnD("old"));
    fs::remove_all(OnD("new"));
    WriteGame();
    WriteOnD("outside/precious.txt", "precious");
    fs::create_directory_symlink(OnD("outside"), OnD("old/dvgame_s/game/shared"));
    fs::create_symlink(OnD("outside/precious.txt"), OnD("old/dvgame_s/game/precious.lnk"));
    // The two links count as files, hence kGameFiles + 2. One more than that makes the run fail.
    EXPECT_EQ(Migrate(L"D:/new/", kGameFiles + 2 + c.extraCount), c.outcome);
    // The linked folder and its file are untouched after a move and after a failure alike, so
    // neither removing the old folder nor cleaning up went through a link.
    EXPECT_EQ(ListTree(OnD("outside")), std::set<std::string>{"precious.txt"});
    EXPECT_EQ(kit::ReadFile(OnD("outside/precious.txt")), "precious");
    if (c.outcome == Outcome::kMoved) {
      // Because the target is D:/new/ itself, the links land directly under new, and read_symlink
      // still names outside, so the link was copied and not its contents.
      EXPECT_TRUE(fs::is_symlink(OnD("new/shared")));
      EXPECT_EQ(fs::read_symlink(OnD("new/shared")), fs::path(OnD("outside")));
      EXPECT_TRUE(fs::is_symlink(OnD("new/precious.lnk")));
    } else {
      // The failed run created new and removes it entirely, while the source link stays in place.
      EXPECT_FALSE(fs::exists(OnD("new")));
      EXPECT_TRUE(fs::is_symlink(OnD("old/dvgame_s/game/shared")));
    }
  }
}

// The progress dialog hears the count while the copy runs and is closed when it ends.
TEST_F(FolderMigrationTest, ProgressGoesToTheDialogWhichIsClosedAtTheEnd) {
  WriteGame();
  constexpr int kManyFiles = 500;
  for (int i = 0; i < kManyFiles; ++i) WriteOnD("old/dvgame_s/game/many/" + std::to_string(i), "x");
  // A plain window on this thread, so the messages the migration posts to it queue here until they
  // are peeked.
  const HWND dialog = kit::CreatePlainWindow(0, 0, 0, 10, 10);
  ASSERT_NE(dialog, nullptr);
  FolderMigration migration(GAMELAUNCHER::MigrationLimits{std::chrono::milliseconds(1)});
  ASSERT_TRUE(migration.Start(kGame, L"D:/new/", kGameFiles + kManyFiles, dialog));
  EXPECT_EQ(migration.WaitOutcome(), Outcome::kMoved);
  bool closed = false;
  MSG msg;
  // The messages are read only after the outcome. The loop drains them until WM_CLOSE, checking
  // that each progress message carries the total in lParam and a copied count no greater than the
  // total in wParam.
  ASSERT_TRUE(kit::WaitUntil([&] {
    while (!closed && PeekMessageW(&msg, dialog, 0, 0, PM_REMOVE)) {
      if (msg.message == GAMELAUNCHER::MigrationProgressMessage) {
        EXPECT_EQ(msg.lParam, kGameFiles + kManyFiles);
        EXPECT_LE(msg.wParam, static_cast<WPARAM>(kGameFiles + kManyFiles));
      }
      closed = msg.message == WM_CLOSE;
    }
    return closed;
  }));
  // PM_REMOVE takes WM_CLOSE off the queue without dispatching it, so the window still exists and
  // the test destroys it.
  DestroyWindow(dialog);
}

}  // namespace
