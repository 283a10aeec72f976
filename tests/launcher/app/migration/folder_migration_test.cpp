#include "core/app/migration/folder_migration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/app/migration/install_path_store.h"
#include "core/base/config/game_config.h"
#include "kit/gate.h"
#include "kit/message_pump.h"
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
  // Runs the migration to its end report on this thread, which the outcome then is.
  static Outcome ReportedEnd(FolderMigration& migration) {
    EXPECT_TRUE(kit::PumpUntil([&] { return migration.outcome() != Outcome::kRunning; }));
    return migration.outcome();
  }
  // A whole run of the game to target; returns once its clean-up is done too.
  Outcome Migrate(const std::wstring& target, int totalCount) {
    FolderMigration migration;
    std::vector<Outcome> handed;
    EXPECT_TRUE(
        migration.Start(kGame, target, totalCount, nullptr, [&](Outcome outcome) { handed.push_back(outcome); }));
    const Outcome outcome = ReportedEnd(migration);
    migration.Finish();
    EXPECT_EQ(handed, std::vector<Outcome>{outcome});
    return outcome;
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
  // The player's folder with more files of the player's (name, content).
  void ExpectPlayersFolderAsItWasWith(const std::map<std::string, std::string>& more) const {
    std::set<std::string> expected{"notes.txt", "res", "res/keep.txt"};
    for (const auto& [name, content] : more) {
      expected.insert(name);
      EXPECT_TRUE(kit::ReadFile(OnD("mine/" + name)) == content) << name;  // no big file in the log
    }
    EXPECT_EQ(ListTree(OnD("mine")), expected);
    EXPECT_EQ(kit::ReadFile(OnD("mine/notes.txt")), "notes");
    EXPECT_EQ(kit::ReadFile(OnD("mine/res/keep.txt")), "keep");
  }
};

TEST_F(FolderMigrationTest, MovesTheGameAndStoresTheFolder) {
  WriteGame();
  const std::string hardConfig = world_.WriteFile("work/hardConfig.ini", "[GameInfo]\ngame_install_path=x\n");
  EXPECT_EQ(Migrate(L"D:/new/dvgame_s/game/", kGameFiles), Outcome::kMoved);
  EXPECT_EQ(kit::ReadFile(OnD("new/dvgame_s/game/game.exe")), "exe");
  EXPECT_EQ(kit::ReadFile(OnD("new/dvgame_s/game/res/data/init.dat")), "init");
  EXPECT_EQ(kit::ReadFile(OnD("new/dvgame_s/game/res/ver.ini")), "1.0");
  EXPECT_FALSE(fs::exists(OnD("old/dvgame_s")));
  EXPECT_TRUE(fs::exists(OnD("old")));

  GAMELAUNCHER::GameConfig config;
  GAMELAUNCHER::SaveGameInstallPath(config, Utf8ToWide(hardConfig), L"D:/new/dvgame_s/game/");
  EXPECT_EQ(config.gameFolder.Get(), "D:/new/dvgame_s/game/");
  WCHAR stored[1024] = {};
  GetPrivateProfileStringW(L"GameInfo", L"game_install_path", L"", stored, 1024, Utf8ToWide(hardConfig).c_str());
  EXPECT_EQ(std::wstring(stored), L"D:/new/dvgame_s/game/");
}

TEST_F(FolderMigrationTest, StoringDoesNotCreateAMissingHardConfig) {
  GAMELAUNCHER::GameConfig config;
  const std::string hardConfig = world_.Path("work/hardConfig.ini");
  GAMELAUNCHER::SaveGameInstallPath(config, Utf8ToWide(hardConfig), L"D:/new/");
  EXPECT_EQ(config.gameFolder.Get(), "D:/new/");
  EXPECT_FALSE(fs::exists(hardConfig));
}

// A move overwrites older files of the game in the player's folder and keeps the player's own.
TEST_F(FolderMigrationTest, AMoveOverwritesWhatTheTargetHolds) {
  WriteGame();
  WritePlayersFolder();
  WriteOnD("mine/game.exe", "older exe");
  WriteOnD("mine/res/ver.ini", "0.9");
  EXPECT_EQ(Migrate(L"D:/mine/", kGameFiles), Outcome::kMoved);
  EXPECT_EQ(ListTree(OnD("mine")), (std::set<std::string>{"game.exe", "notes.txt", "res", "res/data",
                                                          "res/data/init.dat", "res/keep.txt", "res/ver.ini"}));
  EXPECT_EQ(kit::ReadFile(OnD("mine/game.exe")), "exe");
  EXPECT_EQ(kit::ReadFile(OnD("mine/res/ver.ini")), "1.0");
  EXPECT_EQ(kit::ReadFile(OnD("mine/notes.txt")), "notes");
  EXPECT_FALSE(fs::exists(OnD("old/dvgame_s")));
}

// A failed run keeps the game where it was, takes nothing of the player's folder with the files
// it created there, and gives back the older files it had overwritten, under their names.
TEST_F(FolderMigrationTest, FailureRemovesOnlyWhatItCreatedAndGivesBackWhatItReplaced) {
  struct Case {
    const char* name;
    bool lockAGameFile;  // held open without sharing, so the copy cannot read it
    bool olderGame;      // the player's folder holds an older game.exe and res/ver.ini
    int totalCount;
  } cases[] = {
      {"a game file that cannot be read", true, false, kGameFiles},
      {"fewer files than counted", false, false, kGameFiles + 1},
      {"a game file that cannot be read, over an older game", true, true, kGameFiles},
      {"fewer files than counted, over an older game", false, true, kGameFiles + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(OnD("old"));
    fs::remove_all(OnD("mine"));
    WriteGame();
    WritePlayersFolder();
    std::set<std::string> expected{"notes.txt", "res", "res/keep.txt"};
    if (c.olderGame) {
      WriteOnD("mine/game.exe", "older exe");
      WriteOnD("mine/res/ver.ini", "0.9");
      expected.insert({"game.exe", "res/ver.ini"});
    }
    HANDLE locked = INVALID_HANDLE_VALUE;
    if (c.lockAGameFile) {
      locked = CreateFileW(Utf8ToWide(OnD("old/dvgame_s/game/res/ver.ini")).c_str(), GENERIC_READ, 0, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    }
    EXPECT_EQ(Migrate(L"D:/mine/", c.totalCount), Outcome::kFailed);
    if (locked != INVALID_HANDLE_VALUE) CloseHandle(locked);
    ExpectGameIntact();
    EXPECT_EQ(ListTree(OnD("mine")), expected);
    EXPECT_EQ(kit::ReadFile(OnD("mine/notes.txt")), "notes");
    EXPECT_EQ(kit::ReadFile(OnD("mine/res/keep.txt")), "keep");
    if (c.olderGame) {
      EXPECT_EQ(kit::ReadFile(OnD("mine/game.exe")), "older exe");
      EXPECT_EQ(kit::ReadFile(OnD("mine/res/ver.ini")), "0.9");
    }
  }
}

// The player closes the progress dialog while the copy runs.
TEST_F(FolderMigrationTest, CancelStopsTheCopyAndKeepsThePlayersFiles) {
  WriteGame();
  constexpr int kManyFiles = 2000;
  for (int i = 0; i < kManyFiles; ++i) WriteOnD("old/dvgame_s/game/many/" + std::to_string(i), "x");
  WritePlayersFolder();
  WriteOnD("mine/game.exe", "older exe");
  FolderMigration migration;
  ASSERT_TRUE(migration.Start(kGame, L"D:/mine/", kGameFiles + kManyFiles, nullptr, nullptr));
  ASSERT_TRUE(kit::WaitUntil([&] { return migration.copiedCount() > 0; }));
  migration.Cancel();
  EXPECT_EQ(ReportedEnd(migration), Outcome::kCancelled);
  migration.Finish();
  EXPECT_LT(migration.copiedCount(), kGameFiles + kManyFiles);
  ExpectGameIntact();
  EXPECT_EQ(ListTree(OnD("old/dvgame_s/game/many")).size(), static_cast<size_t>(kManyFiles));
  EXPECT_EQ(ListTree(OnD("mine")), (std::set<std::string>{"game.exe", "notes.txt", "res", "res/keep.txt"}));
  EXPECT_EQ(kit::ReadFile(OnD("mine/game.exe")), "older exe");
}

// A cancel while a big file is being copied: the owner thread goes on at once, and the copy stops
// after the chunk it is in instead of copying the rest of the file, then reports.
TEST_F(FolderMigrationTest, ACancelInsideABigFileStopsAfterItsChunk) {
  WriteOnD("old/dvgame_s/game/big.pak", std::string(1 << 20, 'b'));
  WritePlayersFolder();
  WriteOnD("mine/big.pak", "older pak");
  kit::Gate gate;
  std::atomic<bool> leftGate{false};
  GAMELAUNCHER::MigrationLimits limits;
  limits.chunkCopied = [&] {
    gate.Wait();
    leftGate = true;
  };
  FolderMigration migration(limits);
  ASSERT_TRUE(migration.Start(kGame, L"D:/mine/", 1, nullptr, nullptr));
  ASSERT_TRUE(kit::WaitUntil([&] { return gate.arrivals() == 1; }));
  migration.Cancel();
  // Nothing here waits for the copy: it is still held inside the file.
  EXPECT_FALSE(leftGate);
  EXPECT_EQ(migration.outcome(), Outcome::kRunning);
  gate.Open();
  EXPECT_EQ(ReportedEnd(migration), Outcome::kCancelled);
  EXPECT_EQ(gate.arrivals(), 1);
  ExpectPlayersFolderAsItWasWith({{"big.pak", "older pak"}});
  EXPECT_EQ(fs::file_size(OnD("old/dvgame_s/game/big.pak")), 1u << 20);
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
    EXPECT_EQ(Migrate(L"D:/new/", kGameFiles + 2 + c.extraCount), c.outcome);
    EXPECT_EQ(ListTree(OnD("outside")), std::set<std::string>{"precious.txt"});
    EXPECT_EQ(kit::ReadFile(OnD("outside/precious.txt")), "precious");
    if (c.outcome == Outcome::kMoved) {
      EXPECT_TRUE(fs::is_symlink(OnD("new/shared")));
      EXPECT_EQ(fs::read_symlink(OnD("new/shared")), fs::path(OnD("outside")));
      EXPECT_TRUE(fs::is_symlink(OnD("new/precious.lnk")));
    } else {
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
  const HWND dialog = kit::CreatePlainWindow(0, 0, 0, 10, 10);
  ASSERT_NE(dialog, nullptr);
  FolderMigration migration(GAMELAUNCHER::MigrationLimits{std::chrono::milliseconds(1), nullptr});
  ASSERT_TRUE(migration.Start(kGame, L"D:/new/", kGameFiles + kManyFiles, dialog, nullptr));
  bool closed = false;
  MSG msg;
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
  EXPECT_EQ(ReportedEnd(migration), Outcome::kMoved);
  DestroyWindow(dialog);
}

}  // namespace
