/*
 * Checks which folders the launcher refuses to clear, and that removal obeys that check. A
 * parameterised table maps folder texts to a FolderCheck verdict: empty, relative, a root, a
 * folder holding the launcher, or allowed. The texts are built against a temporary world whose
 * drives C: and D: are mapped onto real paths. Removal is run by a launcher copy placed in a
 * temporary world and started as a child process, so the launcher's own folder is that copy's. Two
 * further tests show that a relative folder is refused and that a missing folder counts as
 * removed.
 */
#include "update/install/folder_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/placed_program.h"
#include "kit/temp_world.h"
#include "support/folders/exe_paths.h"
#include "support/text/text_conversion.h"

namespace {

namespace fs = std::filesystem;
using GAMELAUNCHER::CheckFolderToClear;
using GAMELAUNCHER::FolderCheck;
using GAMELAUNCHER::Utf8ToWide;
using GAMELAUNCHER::WideToUtf8;

// The running test binary's folder without its trailing separator.
std::string ExeFolder() {
  std::string folder = WideToUtf8(GAMELAUNCHER::GetExeDir());
  // GetExeDir's result ends in a separator here. Dropping it lets cases add "/" or "x/"; the
  // latter shows that a sibling whose name merely starts the same way is allowed.
  folder.pop_back();
  return folder;
}

struct FolderCase {
  const char* name;
  // Built for each run from that run's world, since the world's paths are only known once it
  // exists.
  std::function<std::string(const kit::TempWorld& world)> folder;
  FolderCheck expected;
};

void PrintTo(const FolderCase& value, std::ostream* out) { *out << value.name; }

class FolderGuardTest : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderGuardTest, Verdict) {
  kit::TempWorld world;
  fs::create_directories(world.Path("drive_d"));
  // C: maps to the filesystem root and D: to drive_d, which is why DriveDFolderNatively, drive_d's
  // own path, counts as a root.
  world.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world.Path("drive_d"));
  EXPECT_EQ(CheckFolderToClear(Utf8ToWide(GetParam().folder(world))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FolderGuardTest,
    testing::Values(
        FolderCase{"Empty", [](const kit::TempWorld&) { return std::string(); }, FolderCheck::kEmpty},
        FolderCase{"Relative", [](const kit::TempWorld&) { return std::string("game/"); }, FolderCheck::kRelative},
        FolderCase{"FileSystemRoot", [](const kit::TempWorld&) { return std::string("/"); }, FolderCheck::kRoot},
        FolderCase{"RootSpelledWithDots", [](const kit::TempWorld&) { return std::string("/tmp/../"); },
                   FolderCheck::kRoot},
        FolderCase{"DriveCRoot", [](const kit::TempWorld&) { return std::string("c:\\"); }, FolderCheck::kRoot},
        FolderCase{"DriveDRoot", [](const kit::TempWorld&) { return std::string("D:"); }, FolderCheck::kRoot},
        FolderCase{"DriveDFolderNatively", [](const kit::TempWorld& world) { return world.Path("drive_d") + "/"; },
                   FolderCheck::kRoot},
        FolderCase{"ExeFolder", [](const kit::TempWorld&) { return ExeFolder() + "/"; }, FolderCheck::kHoldsLauncher},
        FolderCase{"ExeFolderWithoutSeparator", [](const kit::TempWorld&) { return ExeFolder(); },
                   FolderCheck::kHoldsLauncher},
        FolderCase{"ExeFolderThroughDotDot", [](const kit::TempWorld&) { return ExeFolder() + "/game/../"; },
                   FolderCheck::kHoldsLauncher},
        FolderCase{"ExeFolderParent",
                   [](const kit::TempWorld&) { return fs::path(ExeFolder()).parent_path().string(); },
                   FolderCheck::kHoldsLauncher},
        FolderCase{"ExeFolderParentThroughALink",
                   [](const kit::TempWorld& world) {
                     // The link is made inside the world and points at the exe folder's parent, so
                     // the check has to follow the link to find the launcher.
                     fs::create_directory_symlink(fs::path(ExeFolder()).parent_path(), world.Path("link"));
                     return world.Path("link") + "/";
                   },
                   FolderCheck::kHoldsLauncher},
        FolderCase{"GameFolderBelowExeFolder", [](const kit::TempWorld&) { return ExeFolder() + "/game/"; },
                   FolderCheck::kAllowed},
        FolderCase{"SiblingNamedLikeTheExeFolder", [](const kit::TempWorld&) { return ExeFolder() + "x/"; },
                   FolderCheck::kAllowed},
        FolderCase{"GameFolderElsewhere", [](const kit::TempWorld& world) { return world.Path("games/dv/game") + "/"; },
                   FolderCheck::kAllowed},
        FolderCase{"GameFolderOnDriveD", [](const kit::TempWorld&) { return std::string("d:\\dvgame_x\\game\\"); },
                   FolderCheck::kAllowed}),
    [](const testing::TestParamInfo<FolderCase>& named) { return std::string(named.param.name); });

// A launcher placed in a temporary world removes the folders named on its command line.
KIT_CHILD_MODE(RemoveFoldersChecked) {
  // Return values are dropped; the parent test judges by what is still on disk.
  for (const std::string& folder : args) GAMELAUNCHER::RemoveFolderTreeChecked(Utf8ToWide(folder));
  return 0;
}

TEST(FolderGuardRemovalTest, LauncherFoldersStayAndOthersGo) {
  kit::TempWorld world;
  const std::string launcher = world.Path("install/app/bin/dvLauncher");
  kit::PlaceProgram(launcher);
  world.WriteFile("install/app/bin/res/skin.xml", "<skin/>");
  world.WriteFile("install/game/data/level.pak", "old");
  world.WriteFile("install/app/bin/game/data/level.pak", "old");

  // The arguments are the exe folder, its parent, an ancestor reached through "..", a game folder
  // beside the app, and one below the exe folder; only the last two may be removed.
  kit::ChildProcess child =
      kit::ChildProcess::Start(launcher, {"--kit-child=RemoveFoldersChecked", world.Path("install/app/bin") + "/",
                                          world.Path("install/app"), world.Path("install") + "/..",
                                          world.Path("install/game") + "/", world.Path("install/app/bin/game") + "/"});
  // ASSERT stops the test here if the child failed, since the disk checks would then mean nothing.
  ASSERT_EQ(child.Wait(), 0);

  EXPECT_TRUE(fs::exists(world.Path("install/app/bin/res/skin.xml")));
  EXPECT_FALSE(fs::exists(world.Path("install/game")));
  EXPECT_FALSE(fs::exists(world.Path("install/app/bin/game")));
}

TEST(FolderGuardRemovalTest, RelativeFolderIsRefused) {
  kit::TempWorld world;
  world.WriteFile("cwd/game/data/level.pak", "old");
  const fs::path previous = fs::current_path();
  // Inside cwd, a resolved "game" would reach the real file. The previous folder is restored
  // before the checks so later tests run from where they started.
  fs::current_path(world.Path("cwd"));
  const bool removed = GAMELAUNCHER::RemoveFolderTreeChecked(L"game");
  fs::current_path(previous);
  EXPECT_FALSE(removed);
  EXPECT_TRUE(fs::exists(world.Path("cwd/game/data/level.pak")));
}

TEST(FolderGuardRemovalTest, MissingFolderCountsAsRemoved) {
  kit::TempWorld world;
  EXPECT_TRUE(GAMELAUNCHER::RemoveFolderTreeChecked(Utf8ToWide(world.Path("never/made") + "/")));
}

}  // namespace
