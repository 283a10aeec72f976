// dvLauncher as a real process in a test installation: the start-up's early ways out and their
// exit codes, as a shell sees them (8 bits).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/guard/instance_guard.h"
#include "kit/installation.h"
#include "kit/plain_window.h"
#include "kit/services_process.h"
#include "kit/wait.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kShellSecondInstance = 149;
constexpr int kShellSelfUpdate = 255;  // -1
constexpr int kShellInitFailed = 151;

// The test holds the installation's instance, as a first launcher of the game would.
class HeldInstance {
 public:
  explicit HeldInstance(const kit::Installation& installation) : guard_(L"APP_PCGAMELAUNCHER", installation.exeDir()) {}
  int Check() { return guard_.Check(); }
  InstanceGuard& guard() { return guard_; }

 private:
  InstanceGuard guard_;
};

// The self-updater stand-in, held until the test lets it go. The launcher starts it and ends
// without waiting for it, so its record is waited for, and it is let go and seen to end before the
// world it writes into goes.
class HeldUpdater {
 public:
  explicit HeldUpdater(kit::TempWorld& world)
      : world_(world), record_(world.Path("updater.json")), release_(world.Path("release")) {
    world.SetEnv("DV_PATCH_INSTALLER_RECORD", record_);
    world.SetEnv("DV_PATCH_INSTALLER_UNTIL", release_);
  }
  ~HeldUpdater() { Release(); }
  HeldUpdater(const HeldUpdater&) = delete;
  HeldUpdater& operator=(const HeldUpdater&) = delete;

  // Its runs once one has recorded its start; none when none did in time.
  std::vector<kit::PatchInstallerRun> Started() const {
    std::vector<kit::PatchInstallerRun> runs;
    kit::WaitUntil([&] {
      runs = kit::PatchInstallerRuns(record_);
      return !runs.empty();
    });
    return runs;
  }
  // Lets it go; true once every run it recorded has ended.
  bool Release() const {
    world_.WriteFile("release", "");
    return kit::WaitUntil([&] {
      const std::vector<kit::PatchInstallerRun> runs = kit::PatchInstallerRuns(record_);
      return !runs.empty() &&
             std::all_of(runs.begin(), runs.end(), [](const kit::PatchInstallerRun& run) { return run.exitCode; });
    });
  }

 private:
  const kit::TempWorld& world_;
  const std::string record_;
  const std::string release_;
};

TEST(LauncherProcess, BrowserEngineChildrenRunNothingOfTheLauncher) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
  } cases[] = {
      {"four entries, the first after the program a --type= switch", {"--type=renderer", "--lang=en", "--x"}, 0},
      {"more entries", {"--type=gpu-process", "a", "b", "c"}, 0},
      {"only three entries", {"--type=renderer", "--lang=en"}, kShellSecondInstance},
      {"the switch in upper case", {"--TYPE=renderer", "a", "b"}, kShellSecondInstance},
      {"the switch not first", {"a", "--type=renderer", "b"}, kShellSecondInstance},
  };
  for (const Case& c : cases) {
    kit::Installation installation;
    // A launcher that gets past the browser test meets this held instance and ends with 149.
    HeldInstance first(installation);
    ASSERT_EQ(first.Check(), 0) << c.name;
    EXPECT_EQ(installation.Run(c.args), c.exitCode) << c.name;
    EXPECT_FALSE(installation.HasLog()) << c.name;
  }
}

TEST(LauncherProcess, ASecondLauncherHandsItsCommandLineToTheFirstAndEndsWith149) {
  kit::Installation installation;
  HeldInstance first(installation);
  ASSERT_EQ(first.Check(), 0);
  HWND window = kit::CreatePlainWindow(0, 0, 0, 10, 10);
  ASSERT_NE(window, nullptr);
  first.guard().BindWindow(window, 0x502, 0x503);

  EXPECT_EQ(installation.Run({"--from-second", "launcher"}), kShellSecondInstance);
  std::vector<CommandRecord> records;
  EXPECT_TRUE(kit::WaitUntil([&] {
    for (const CommandRecord& record : first.guard().TakeCommandRecords()) records.push_back(record);
    return !records.empty();
  }));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NE(CommandRecordText(records[0]).find("--from-second launcher"), std::string::npos)
      << CommandRecordText(records[0]);
  EXPECT_FALSE(installation.HasLog());
  first.guard().Stop(3000);
  DestroyWindow(window);
}

TEST(LauncherProcess, PatchrDataWithAVersionStartsTheUpdaterAndEndsWithMinusOne) {
  kit::Installation installation;
  installation.PlaceUpdater();
  installation.WritePatchrData(R"({"ver": 2})");
  HeldUpdater updater(installation.world);

  EXPECT_EQ(installation.Run(), kShellSelfUpdate);
  const std::vector<kit::PatchInstallerRun> runs = updater.Started();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FALSE(runs[0].exitCode) << "the updater still runs";
  EXPECT_EQ(runs[0].program, installation.Path("mqPatchr.exe"));
  EXPECT_EQ(runs[0].args, std::vector<std::string>({"/frupgrade=3"}));
  EXPECT_EQ(runs[0].folder + "/", installation.appDir());
  EXPECT_FALSE(installation.HasLog()) << "nothing after the self-update check ran";
  EXPECT_TRUE(updater.Release());
}

TEST(LauncherProcess, WithoutInitDataTheChannelStartUpFailsWith151) {
  kit::Installation installation;
  EXPECT_EQ(installation.Run(), kShellInitFailed);
  EXPECT_TRUE(installation.LogContains("[channel context] load data failed."));
  EXPECT_TRUE(installation.LogContains("[launcher app] channel init failed."));
}

}  // namespace
}  // namespace GAMELAUNCHER
