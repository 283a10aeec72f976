/*
 * Tests MigrationTarget, PlanMigration's step and target for each chosen folder, and how
 * PlanMigration counts the game's files and bytes. PlanInWorld gets the temporary drives and game
 * from MigrationWorld, while the MigrationTarget cases need no files.
 */
#include "core/app/migration/migration_plan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/app/migration/migration_target.h"
#include "migration/migration_world.h"

namespace {

using GAMELAUNCHER::MigrationFolderName;
using GAMELAUNCHER::MigrationStep;
using GAMELAUNCHER::MigrationTarget;
using GAMELAUNCHER::PlanMigration;
using migration_test::MigrationWorld;
class PlanInWorld : public MigrationWorld {};
namespace fs = std::filesystem;

TEST(MigrationTarget, FolderUnderTheChosenOne) {
  struct Case {
    const char* name;
    std::wstring chosen;
    std::wstring folderName;
    std::wstring target;
  } cases[] = {
      {"plain folder gets name and game", L"D:/Games/", L"", L"D:/Games/dvgame_s/game/"},
      {"the name folder gets game", L"D:/Games/dvgame_s/", L"", L"D:/Games/dvgame_s/game/"},
      {"the target itself stays", L"D:/Games/dvgame_s/game/", L"", L"D:/Games/dvgame_s/game/"},
      {"name compared with case", L"D:/Games/DVGAME_S/", L"", L"D:/Games/DVGAME_S/dvgame_s/game/"},
      {"a given folder name replaces the default", L"D:/Games/", L"MyGame", L"D:/Games/MyGame/game/"},
      {"a drive root", L"D:/", L"", L"D:/dvgame_s/game/"},
  };
  for (const Case& c : cases) {
    // MigrationTarget appends the folder name and "game" only where the chosen path does not
    // already end in them. The name is compared case-sensitively, so DVGAME_S gets a nested
    // dvgame_s. An empty folder name with "s" yields dvgame_s here, and a given name replaces it.
    EXPECT_EQ(MigrationTarget(c.chosen, MigrationFolderName(c.folderName, "s")), c.target) << c.name;
  }
}

TEST_F(PlanInWorld, PlanForTheChosenFolder) {
  WriteGame();
  fs::create_directories(OnD("empty_game"));
  fs::create_directories(OnD("new"));
  // old_link points at D:/old, so the last case reaches the game through a link.
  fs::create_symlink(OnD("old"), OnD("old_link"));
  struct Case {
    const char* name;
    std::wstring installPath;
    std::wstring chosen;
    MigrationStep step;
    std::wstring target;
  } cases[] = {
      {"a folder on another fixed drive", kGame, L"D:/new/", MigrationStep::kAsk, L"D:/new/dvgame_s/game/"},
      {"a removable drive", kGame, L"E:/", MigrationStep::kUnsuitableDrive, L""},
      {"remote storage", kGame, L"F:/", MigrationStep::kUnsuitableDrive, L""},
      {"a network path", kGame, L"//server/share/", MigrationStep::kUnsuitableDrive, L""},
      {"two characters", kGame, L"D:", MigrationStep::kUnsuitableDrive, L""},
      {"a drive not in the table", kGame, L"Q:/", MigrationStep::kUnsuitableDrive, L""},
      {"the folder the game is in", kGame, L"D:/old/dvgame_s/game/", MigrationStep::kSaveOnly, kGame},
      {"a missing game folder", L"D:/missing/", L"D:/new/", MigrationStep::kSaveOnly, L"D:/new/dvgame_s/game/"},
      {"an empty game folder", L"D:/empty_game/", L"D:/new/", MigrationStep::kSaveOnly, L"D:/new/dvgame_s/game/"},
      {"target inside the game folder", kGame, L"D:/old/dvgame_s/game/res/", MigrationStep::kOverlapping,
       L"D:/old/dvgame_s/game/res/dvgame_s/game/"},
      {"game folder inside the target", L"D:/new/dvgame_s/game/old/", L"D:/new/", MigrationStep::kOverlapping,
       L"D:/new/dvgame_s/game/"},
      {"the game folder with a small drive letter", kGame, L"d:/old/dvgame_s/game/", MigrationStep::kOverlapping,
       L"d:/old/dvgame_s/game/"},
      {"the game folder through ..", kGame, L"D:/new/../old/", MigrationStep::kOverlapping,
       L"D:/new/../old/dvgame_s/game/"},
      {"the game folder through a link", kGame, L"D:/old_link/", MigrationStep::kOverlapping,
       L"D:/old_link/dvgame_s/game/"},
  };
  // "game folder inside the target" needs a game there.
  WriteOnD("new/dvgame_s/game/old/game.exe", "exe");
  // kUnsuitableDrive covers removable, remote-storage, network, bare "D:" and unlisted drives.
  // kSaveOnly applies when the target is the game itself or there is nothing to copy. kOverlapping
  // applies when either folder lies inside the other, including spellings with a small letter, ..
  // or a link.
  for (const Case& c : cases) {
    const GAMELAUNCHER::MigrationPlan plan = PlanMigration(c.installPath, c.chosen, L"dvgame_s");
    EXPECT_EQ(plan.step, c.step) << c.name;
    // The target is checked only for steps that produce one.
    if (c.step != MigrationStep::kUnsuitableDrive) {
      EXPECT_EQ(plan.target, c.target) << c.name;
    }
  }
}

// Links count as files of their own and are not followed: a linked folder's files are not the
// game's.
TEST_F(PlanInWorld, PlanCountsTheGameWithoutFollowingLinks) {
  WriteGame();
  WriteOnD("outside/big.bin", std::string(1000, 'x'));
  // Inside the game are one link to a folder and one link to a file, both pointing outside it.
  fs::create_directory_symlink(OnD("outside"), OnD("old/dvgame_s/game/shared"));
  fs::create_symlink(OnD("outside/big.bin"), OnD("old/dvgame_s/game/big.lnk"));
  const GAMELAUNCHER::MigrationPlan plan = PlanMigration(kGame, L"D:/new/", L"dvgame_s");
  EXPECT_EQ(plan.step, MigrationStep::kAsk);
  // Each link counts as a single file: kGameFiles + 2 = 5.
  EXPECT_EQ(plan.files, kGameFiles + 2);
  // 3 + 4 + 3 = 10 are the contents of the three game files; the links add no bytes, and big.bin's
  // 1000 bytes are not counted.
  EXPECT_EQ(plan.bytes, 3u + 4u + 3u);
}

}  // namespace
