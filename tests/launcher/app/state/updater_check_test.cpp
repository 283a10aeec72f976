// The self-updater check thread: after its pause it ends this installation's running updater and
// starts the one beside the executable with the check switch; it is owned and joined, and a
// thread that cannot be made is a failure, not an exception.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/app/state/updater_check.h"
#include "kit/child_process.h"
#include "kit/placed_program.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

class UpdaterCheckTest : public testing::Test {
 protected:
  // The record path goes into the environment; the runs that kit::PatchInstallerRuns reads back
  // are taken from that file.
  UpdaterCheckTest() : record(world.Path("updater.json")) {
    std::filesystem::create_directories(world.Path("inst/app"));
    // The folder is canonical and ends in "/", so program paths can be made by appending a name
    // and compared with what the record holds.
    appDir = std::filesystem::canonical(world.Path("inst/app")).string() + "/";
    world.SetEnv("DV_PATCH_INSTALLER_RECORD", record);
  }

  kit::TempWorld world;
  const std::string record;
  std::string appDir;
};

TEST_F(UpdaterCheckTest, EndsTheRunningUpdaterAndStartsItWithTheCheckSwitch) {
  kit::PlaceProgram(DV_UPDATER_PROGRAM, appDir + "mqPatchr.exe");
  world.SetEnv("DV_PATCH_INSTALLER_RUN_MS", "600000");
  kit::ChildProcess running = kit::ChildProcess::Start(appDir + "mqPatchr.exe");
  ASSERT_TRUE(kit::WaitUntil([&] { return kit::PatchInstallerRuns(record).size() == 1; }));
  world.SetEnv("DV_PATCH_INSTALLER_RUN_MS", "0");

  // A zero pause lets the check act at once.
  UpdaterCheck check(UpdaterCheckLimits{std::chrono::milliseconds(0)});
  ASSERT_TRUE(check.Start(Utf8ToWide(appDir)));

  EXPECT_TRUE(running.Wait().has_value()) << "the updater already running ends first";
  ASSERT_TRUE(kit::WaitUntil([&] { return kit::PatchInstallerRuns(record).size() == 2; }));
  const kit::PatchInstallerRun run = kit::PatchInstallerRuns(record)[1];
  EXPECT_EQ(run.program, appDir + "mqPatchr.exe");
  EXPECT_EQ(run.args, std::vector<std::string>({"/frupgrade=2"}));
  // The recorded folder has no trailing "/", so one is added before comparing.
  EXPECT_EQ(run.folder + "/", appDir);
  check.Stop();
}

// No program is placed beside the executable, so the check finds nothing to start.
TEST_F(UpdaterCheckTest, WithoutAnUpdaterNothingStarts) {
  UpdaterCheck check(UpdaterCheckLimits{std::chrono::milliseconds(0)});
  ASSERT_TRUE(check.Start(Utf8ToWide(appDir)));
  check.Stop();
  EXPECT_TRUE(kit::PatchInstallerRuns(record).empty());
}

TEST_F(UpdaterCheckTest, StopEndsAPauseAndStartsNothing) {
  kit::PlaceProgram(DV_UPDATER_PROGRAM, appDir + "mqPatchr.exe");
  // A ten-minute pause: the test finishing quickly shows that Stop cuts the pause short.
  UpdaterCheck check(UpdaterCheckLimits{std::chrono::minutes(10)});
  ASSERT_TRUE(check.Start(Utf8ToWide(appDir)));
  check.Stop();
  EXPECT_TRUE(kit::PatchInstallerRuns(record).empty());
}

TEST_F(UpdaterCheckTest, AThreadThatCannotBeMadeIsAFailure) {
  UpdaterCheckLimits limits;
  // The thread maker throws, and Start must report this by returning false instead of letting the
  // exception through.
  limits.startThread = [](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  UpdaterCheck check(limits);
  EXPECT_FALSE(check.Start(Utf8ToWide(appDir)));
}

}  // namespace
}  // namespace GAMELAUNCHER
