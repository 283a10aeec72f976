// The orderly exit and the relaunch of the application object, against a real collection service
// (the exit report shows that the exit ran) and a real relaunched process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "app/app_world.h"
#include "core/base/guard/instance_guard.h"
#include "kit/child_process.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

using Events = std::vector<std::string>;

// The relaunched test program: its arguments after the record's path and its working folder.
KIT_CHILD_MODE(relaunched) {
  if (args.empty()) return 2;
  std::ofstream record(args[0] + ".tmp");
  char folder[4096] = {};
  record << "folder " << (getcwd(folder, sizeof folder) ? folder : "") << "\n";
  for (size_t i = 1; i < args.size(); ++i) record << "argument " << args[i] << "\n";
  record.close();
  return std::rename((args[0] + ".tmp").c_str(), args[0].c_str()) == 0 ? 0 : 3;
}

class LauncherAppExit : public testing::Test {
 protected:
  LauncherAppExit() : app(place.Parts()) { place.StartReporter(app); }

  AppWorld place;
  LauncherApp app;
};

TEST_F(LauncherAppExit, AnExitThatIsNotImmediateLeavesTheLauncherRunning) {
  app.ExitApp(false, true);
  EXPECT_FALSE(app.IsExiting());
  app.ExitApp(true, true);
  EXPECT_EQ(place.CollectedEvents(), Events({"80003"}));
}

TEST_F(LauncherAppExit, AnExitRequestedWhileOneRunsDoesNothing) {
  app.SetGameWndShown(false);
  int checks = 0;
  // The runtime check runs inside the first exit, as a modal box would, and asks to exit again.
  app.SetRuntimeCheck([&] {
    ++checks;
    app.ExitApp(true, true);
    return true;
  });
  app.ExitApp(true, true);
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(app.IsExiting());
  EXPECT_EQ(place.CollectedEvents(), Events({"80003"})) << "one exit report: the exit ran once";
}

TEST_F(LauncherAppExit, ADeclinedRuntimeCheckCancelsTheExitAndIsNotOfferedAgain) {
  app.SetGameWndShown(false);
  int checks = 0;
  app.SetRuntimeCheck([&] {
    ++checks;
    return false;
  });
  app.ExitApp(true, true);
  EXPECT_FALSE(app.IsExiting());
  EXPECT_TRUE(place.CollectedEvents().empty()) << "a cancelled exit reports nothing";

  app.ExitApp(true, true);
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(app.IsExiting());
  EXPECT_EQ(place.CollectedEvents(), Events({"80003"}));
}

TEST_F(LauncherAppExit, TheRuntimeCheckIsOfferedOnlyWhileTheGameShowedNoWindow) {
  int checks = 0;
  app.SetRuntimeCheck([&] {
    ++checks;
    return false;
  });
  app.ExitApp(true, true);
  EXPECT_EQ(checks, 0);
  EXPECT_EQ(place.CollectedEvents(), Events({"80003"}));
}

TEST_F(LauncherAppExit, RestartStartsTheLauncherAgainWithTheStoredArguments) {
  InstanceGuard guard(L"APP_PCGAMELAUNCHER", Utf8ToWide(place.exeDir));
  ASSERT_EQ(guard.Check(), 0);
  ASSERT_TRUE(app.Init(&guard));
  const std::string record = place.world.Path("relaunched.txt");
  app.RestartApp(L"--kit-child=relaunched " + Utf8ToWide(record) + L" one \"two words\"");

  EXPECT_EQ(place.CollectedEvents(), Events({"80003"}));
  ASSERT_TRUE(kit::WaitForFile(record));
  char self[4096] = {};
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  const std::string ownFolder = std::string(self, static_cast<size_t>(length));
  EXPECT_EQ(kit::ReadFile(record),
            "folder " + ownFolder.substr(0, ownFolder.rfind('/')) + "\nargument one\nargument two words\n");
  EXPECT_EQ(app.GetInstanceGuard(), nullptr) << "the guard is let go at the exit";
}

}  // namespace
}  // namespace GAMELAUNCHER
