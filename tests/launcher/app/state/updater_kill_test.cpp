// Ending this installation's self-updater: only the one at exactly this installation's path ends;
// another installation's, and one in a folder whose name merely begins like ours, keep running.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/app/state/updater_kill.h"
#include "kit/child_process.h"
#include "kit/placed_program.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// A running updater stand-in placed at folder/mqPatchr.exe; it stays until ended.
kit::ChildProcess RunUpdaterAt(const std::string& folder) {
  const std::string path = folder + "mqPatchr.exe";
  kit::PlaceProgram(DV_UPDATER_PROGRAM, path);
  return kit::ChildProcess::Start(path);
}

std::string CanonicalFolder(const kit::TempWorld& world, const std::string& relative) {
  std::filesystem::create_directories(world.Path(relative));
  return std::filesystem::canonical(world.Path(relative)).string() + "/";
}

TEST(UpdaterKill, OnlyTheUpdaterOfThisInstallationEnds) {
  kit::TempWorld world;
  world.SetEnv("DV_PATCH_INSTALLER_RUN_MS", "600000");
  const std::string ours = CanonicalFolder(world, "inst/app");
  kit::ChildProcess ourUpdater = RunUpdaterAt(ours);
  kit::ChildProcess otherInstallation = RunUpdaterAt(CanonicalFolder(world, "other/app"));
  // Shares "inst" with our parent folder and "app" with ours.
  kit::ChildProcess samePrefix = RunUpdaterAt(CanonicalFolder(world, "inst2/app"));
  kit::ChildProcess sibling = RunUpdaterAt(CanonicalFolder(world, "inst/app-old"));

  KillUpdater(L"mqPatchr.exe", Utf8ToWide(ours));

  EXPECT_TRUE(ourUpdater.Wait().has_value()) << "this installation's updater ends";
  EXPECT_TRUE(otherInstallation.running()) << "another installation's updater";
  EXPECT_TRUE(samePrefix.running()) << "an installation whose folder begins like our parent";
  EXPECT_TRUE(sibling.running()) << "a sibling folder whose name begins like ours";
}

TEST(UpdaterKill, OtherNamesAndAnEmptyFolderEndNothing) {
  kit::TempWorld world;
  world.SetEnv("DV_PATCH_INSTALLER_RUN_MS", "600000");
  const std::string ours = CanonicalFolder(world, "inst/app");
  kit::ChildProcess updater = RunUpdaterAt(ours);
  struct Case {
    const char* name;
    std::wstring exeName;
    std::wstring folder;
  } cases[] = {
      {"another case of the name", L"MQPATCHR.EXE", Utf8ToWide(ours)},
      {"another name", L"mqPatchr", Utf8ToWide(ours)},
      {"no folder", L"mqPatchr.exe", L""},
  };
  for (const Case& c : cases) {
    KillUpdater(c.exeName, c.folder);
    EXPECT_TRUE(updater.running()) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
