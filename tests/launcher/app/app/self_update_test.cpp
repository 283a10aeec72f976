// When patchr.dat asks for the launcher's own updater.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/app/app/self_update.h"
#include "kit/placed_program.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Only a JSON object root whose "ver" is a whole number from 1 to 2147483647 asks for the updater.
// 3.0 counts as whole; 1.5, "5", true and 2147483648 do not.
TEST(PatchrData, OnlyAWholeVersionAboveZeroAsksForTheUpdater) {
  struct Case {
    const char* name;
    std::string text;
    bool asks;
  } cases[] = {
      {"version 1", R"({"ver": 1})", true},
      {"largest 32-bit version", R"({"ver": 2147483647})", true},
      {"real number without a fraction", R"({"ver": 3.0})", true},
      {"other members beside it", R"({"name": "patch", "ver": 7})", true},
      {"padding after the object", "{\"ver\": 2}\n\n   ", true},
      {"version 0", R"({"ver": 0})", false},
      {"negative version", R"({"ver": -4})", false},
      {"version as text", R"({"ver": "5"})", false},
      {"real number with a fraction", R"({"ver": 1.5})", false},
      {"past the 32-bit range", R"({"ver": 2147483648})", false},
      {"boolean", R"({"ver": true})", false},
      {"no version", R"({"version": 3})", false},
      {"array at the root", R"([{"ver": 3}])", false},
      {"not JSON", "ver=3", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PatchrDataAsksForUpdate(c.text), c.asks) << c.name;
}

}  // namespace
}  // namespace GAMELAUNCHER

namespace GAMELAUNCHER {
namespace {

// An installation "game/app/" whose parent holds patchr.dat; the updater stand-in records its runs.
class SelfUpdaterStart : public testing::Test {
 protected:
  SelfUpdaterStart() : appDir(world.Path("game/app") + "/"), record(world.Path("updater.json")) {
    std::filesystem::create_directories(appDir);
    world.SetEnv("DV_PATCH_INSTALLER_RECORD", record);
  }
  // Passes the launcher's folder and its parent folder, the one where patchr.dat is looked for.
  bool Start() const { return StartSelfUpdaterWhenAsked(Utf8ToWide(appDir), Utf8ToWide(world.Path("game") + "/")); }

  kit::TempWorld world;
  const std::string appDir;
  const std::string record;
};

TEST_F(SelfUpdaterStart, TheUpdaterBesideTheLauncherIsStartedThereWithTheUpgradeSwitch) {
  // The updater is placed beside the launcher as mqPatchr.exe, and patchr.dat asks for version 12.
  kit::PlaceProgram(DV_UPDATER_PROGRAM, appDir + "mqPatchr.exe");
  world.WriteFile("game/patchr.dat", R"({"ver": 12})");
  ASSERT_TRUE(Start());
  // Start returns before the run is recorded, so the test waits for the record to appear.
  ASSERT_TRUE(kit::WaitUntil([&] { return !kit::PatchInstallerRuns(record).empty(); }));
  const kit::PatchInstallerRun run = kit::PatchInstallerRuns(record)[0];
  EXPECT_EQ(run.program, appDir + "mqPatchr.exe");
  // The updater receives exactly one argument, and it runs in the launcher's folder.
  EXPECT_EQ(run.args, std::vector<std::string>({"/frupgrade=3"}));
  EXPECT_EQ(run.folder + "/", appDir);
  // The test waits until the run records an exit code, so the updater has ended before the
  // temporary world is removed.
  EXPECT_TRUE(kit::WaitUntil([&] { return kit::PatchInstallerRuns(record)[0].exitCode.has_value(); }));
}

TEST_F(SelfUpdaterStart, NothingStartsWithoutTheUpdaterOrARequest) {
  struct Case {
    const char* name;
    bool updater;
    std::optional<std::string> patchrData;
  } cases[] = {
      {"no updater", false, R"({"ver": 12})"},
      {"no patchr.dat", true, std::nullopt},
      {"empty patchr.dat", true, ""},
      {"version 0", true, R"({"ver": 0})"},
      {"version as text", true, R"({"ver": "12"})"},
  };
  for (const Case& c : cases) {
    // Both files are removed before each case so that an earlier case cannot supply the updater or
    // patchr.dat.
    std::filesystem::remove(appDir + "mqPatchr.exe");
    std::filesystem::remove(world.Path("game/patchr.dat"));
    if (c.updater) kit::PlaceProgram(DV_UPDATER_PROGRAM, appDir + "mqPatchr.exe");
    if (c.patchrData) world.WriteFile("game/patchr.dat", *c.patchrData);
    EXPECT_FALSE(Start()) << c.name;
  }
  // No run was recorded in any of the cases.
  EXPECT_TRUE(kit::PatchInstallerRuns(record).empty());
}

}  // namespace
}  // namespace GAMELAUNCHER
