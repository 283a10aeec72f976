// dvLauncher as a real process in a test installation: the start-up's early ways out and their
// exit codes, as a shell sees them (8 bits).
#include <gtest/gtest.h>

#include "core/base/guard/instance_guard.h"
#include "installation.h"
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
  explicit HeldInstance(const Installation& installation) : guard_(L"APP_PCGAMELAUNCHER", installation.exeDir()) {}
  int Check() { return guard_.Check(); }
  InstanceGuard& guard() { return guard_; }

 private:
  InstanceGuard guard_;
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
    Installation installation;
    // A launcher that gets past the browser test meets this held instance and ends with 149.
    HeldInstance first(installation);
    ASSERT_EQ(first.Check(), 0) << c.name;
    EXPECT_EQ(installation.Run(c.args), c.exitCode) << c.name;
    EXPECT_FALSE(installation.HasLog()) << c.name;
  }
}

TEST(LauncherProcess, ASecondLauncherHandsItsCommandLineToTheFirstAndEndsWith149) {
  Installation installation;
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
  Installation installation;
  installation.PlaceUpdater();
  installation.WritePatchrData(R"({"ver": 2})");
  const std::string record = installation.world.Path("updater.json");
  const std::string release = installation.world.Path("release");
  // The updater stays until the test lets it go: the launcher does not wait for it.
  installation.world.SetEnv("DV_PATCH_INSTALLER_RECORD", record);
  installation.world.SetEnv("DV_PATCH_INSTALLER_UNTIL", release);

  EXPECT_EQ(installation.Run(), kShellSelfUpdate);
  std::vector<kit::PatchInstallerRun> runs = kit::PatchInstallerRuns(record);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FALSE(runs[0].exitCode) << "the updater still runs";
  EXPECT_EQ(runs[0].program, installation.Path("mqPatchr.exe"));
  EXPECT_EQ(runs[0].args, std::vector<std::string>({"/frupgrade=3"}));
  EXPECT_EQ(runs[0].folder + "/", installation.appDir());
  EXPECT_FALSE(installation.HasLog()) << "nothing after the self-update check ran";

  installation.world.WriteFile("release", "");
  EXPECT_TRUE(kit::WaitUntil([&] {
    runs = kit::PatchInstallerRuns(record);
    return !runs.empty() && runs[0].exitCode;
  }));
}

TEST(LauncherProcess, WithoutInitDataTheChannelStartUpFailsWith151) {
  Installation installation;
  EXPECT_EQ(installation.Run(), kShellInitFailed);
  EXPECT_TRUE(installation.LogContains("[channel context] load data failed."));
  EXPECT_TRUE(installation.LogContains("[launcher app] channel init failed."));
}

}  // namespace
}  // namespace GAMELAUNCHER
