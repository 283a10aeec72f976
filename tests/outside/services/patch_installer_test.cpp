// The patch-installer stand-in: what it records of a run, the exit code and run time it is told by
// argument or environment, and settings it refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kit/child_process.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"

namespace {

// This is the exit code the installer uses when it refuses a setting: a code past 255, a code that
// is not a number, a run time past ten minutes, or a record it cannot write. Such runs leave no
// record.
constexpr int kCannotRun = 125;

TEST(PatchInstaller, EndsAndRecordsAsItsArgumentsOrEnvironmentSay) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // "RECORD" stands for the record's path
    std::vector<std::pair<std::string, std::string>> environment;
    int exitCode;
    bool recorded;
  };
  // In "an argument before the environment", --exit-code=0 on the command line wins over
  // DV_PATCH_INSTALLER_EXIT_CODE=7. In "no settings", no record path is given at all, so nothing
  // is recorded.
  const std::vector<Case> cases = {
      {"no settings", {}, {}, 0, false},
      {"an exit code by argument", {"--record=RECORD", "--exit-code=3"}, {}, 3, true},
      {"everything from the environment, as the launcher starts it",
       {},
       {{"DV_PATCH_INSTALLER_RECORD", "RECORD"}, {"DV_PATCH_INSTALLER_EXIT_CODE", "7"}},
       7,
       true},
      {"an argument before the environment",
       {"--exit-code=0"},
       {{"DV_PATCH_INSTALLER_RECORD", "RECORD"}, {"DV_PATCH_INSTALLER_EXIT_CODE", "7"}},
       0,
       true},
      {"an installer's own arguments are recorded and left alone",
       {"/install", "/quiet", "/norestart", "--exit-code=255"},
       {{"DV_PATCH_INSTALLER_RECORD", "RECORD"}},
       255,
       true},
      {"an exit code past 255", {"--record=RECORD", "--exit-code=256"}, {}, kCannotRun, false},
      {"an exit code that is not a number",
       {},
       {{"DV_PATCH_INSTALLER_RECORD", "RECORD"}, {"DV_PATCH_INSTALLER_EXIT_CODE", "-1"}},
       kCannotRun,
       false},
      {"a run time past ten minutes", {"--record=RECORD", "--run-ms=600001"}, {}, kCannotRun, false},
      {"a record that cannot be written", {"--record=/nonexistent/folder/record"}, {}, kCannotRun, false},
  };
  // Each case gets a fresh TempWorld and record path, and the installer is started anew with that
  // case's arguments and environment.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TempWorld world;
    const std::string record = world.Path("record.jsonl");
    // Only the first "RECORD" in an argument or environment value is replaced by this case's
    // record path; the 6 is the length of "RECORD". Text without it comes back unchanged.
    const auto withRecord = [&](std::string text) {
      const size_t at = text.find("RECORD");
      return at == std::string::npos ? text : text.replace(at, 6, record);
    };
    std::vector<std::string> args;
    for (const std::string& arg : c.args) args.push_back(withRecord(arg));
    for (const auto& [name, value] : c.environment) world.SetEnv(name, withRecord(value));
    kit::ChildProcess installer = kit::ChildProcess::Start(kit::PatchInstallerProgramPath(), args);
    EXPECT_EQ(installer.Wait(), c.exitCode);
    const std::vector<kit::PatchInstallerRun> runs = kit::PatchInstallerRuns(record);
    // These are the cases that expect an empty record: no record path was given, or the installer
    // refused its settings.
    if (!c.recorded) {
      EXPECT_TRUE(runs.empty());
      continue;
    }
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].pid, installer.pid());
    // The recorded arguments are the substituted ones, and they include both the installer's own
    // switches such as "/install" and the --exit-code setting itself.
    EXPECT_EQ(runs[0].args, args);
    EXPECT_EQ(runs[0].exitCode, c.exitCode);
  }
}

// The launcher runs a downloaded copy from its own folder: the record names the copy and the
// working folder it ran in.
TEST(PatchInstaller, RecordsTheFileThatRanAndItsWorkingFolder) {
  kit::TempWorld world;
  const std::string record = world.Path("record.jsonl");
  // The copy sits under work/_0 with an installer's file name. Owner permissions are set so the
  // copy can be executed.
  const std::string copy = world.Path("work/_0/vc_redist.x64.exe");
  std::filesystem::copy_file(kit::PatchInstallerProgramPath(), copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
  const std::string folder = world.Path("work");
  world.SetEnv("DV_PATCH_INSTALLER_RECORD", record);
  kit::ChildProcess shell =
      kit::ChildProcess::Start("/bin/sh", {"-c", "cd \"$0\" && exec \"$1\" /passive", folder, copy});
  ASSERT_EQ(shell.Wait(), 0);
  const std::vector<kit::PatchInstallerRun> runs = kit::PatchInstallerRuns(record);
  ASSERT_EQ(runs.size(), 1u);
  // program and folder are compared in canonical form, while argv0 must be the path exactly as it
  // was passed.
  EXPECT_EQ(runs[0].program, std::filesystem::canonical(copy).string());
  EXPECT_EQ(runs[0].argv0, copy);
  EXPECT_EQ(runs[0].folder, std::filesystem::canonical(folder).string());
  EXPECT_EQ(runs[0].args, std::vector<std::string>{"/passive"});
}

// It is seen running (started, not ended) until it is released or its time is out, then ends with
// its exit code.
TEST(PatchInstaller, TakesTheTimeItIsTold) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
    bool released;  // by the release file
    std::chrono::milliseconds atLeast;
  };
  // Two cases end by the release file; the second also sets a ten-minute run time, to show that
  // release comes first. The third has no release file and must take at least its 300 ms.
  const std::vector<Case> cases = {
      {"until the release file appears", {{"DV_PATCH_INSTALLER_UNTIL", "RELEASE"}}, true, std::chrono::milliseconds(0)},
      {"until released before its run time",
       {{"DV_PATCH_INSTALLER_UNTIL", "RELEASE"}, {"DV_PATCH_INSTALLER_RUN_MS", "600000"}},
       true,
       std::chrono::milliseconds(0)},
      {"a run time", {{"DV_PATCH_INSTALLER_RUN_MS", "300"}}, false, std::chrono::milliseconds(300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TempWorld world;
    const std::string record = world.Path("record.jsonl");
    const std::string release = world.Path("release");
    world.SetEnv("DV_PATCH_INSTALLER_RECORD", record);
    world.SetEnv("DV_PATCH_INSTALLER_EXIT_CODE", "4");
    // "RELEASE" in a value is swapped for the release file's path, and that file does not exist
    // until the test writes it.
    for (const auto& [name, value] : c.environment) world.SetEnv(name, value == "RELEASE" ? release : value);
    const auto start = std::chrono::steady_clock::now();
    kit::ChildProcess installer = kit::ChildProcess::Start(kit::PatchInstallerProgramPath());
    if (c.released) {
      // The test waits until the installer has written its start to the record. It then checks
      // that the installer is still running and its run has no exit code yet, and only then
      // creates the release file.
      ASSERT_TRUE(kit::WaitUntil([&] { return !kit::PatchInstallerRuns(record).empty(); }));
      EXPECT_TRUE(installer.running());
      EXPECT_EQ(kit::PatchInstallerRuns(record)[0].exitCode, std::nullopt);
      world.WriteFile("release", "");
    }
    // Every case ends with the exit code 4 set through the environment, and the run's entry in the
    // record then carries it.
    EXPECT_EQ(installer.Wait(), 4);
    EXPECT_GE(std::chrono::steady_clock::now() - start, c.atLeast);
    const std::vector<kit::PatchInstallerRun> runs = kit::PatchInstallerRuns(record);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].exitCode, 4);
  }
}

}  // namespace
