#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "support/folders/special_folders.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

// The folders as a freshly started launcher finds them, one a line; the subfolder functions are
// called twice with different arguments.
KIT_CHILD_MODE(report_special_folders) {
  std::ofstream out(args.at(0));
  out << WideToUtf8(GetTempDir()) << "\n"
      << WideToUtf8(GetAppDataBaseDir()) << "\n"
      << WideToUtf8(GetCommonAppDataDir()) << "\n"
      << WideToUtf8(GetUserDataDir()) << "\n"
      << WideToUtf8(GetUserDataSubdir(L"X/")) << "\n"
      << WideToUtf8(GetUserDataSubdir(L"Y/")) << "\n"
      << WideToUtf8(GetUserDataSubdirOnce(L"Z/")) << "\n"
      << WideToUtf8(GetUserDataSubdirOnce(L"X/")) << "\n";
  return 0;
}

std::string FoldersReport(const kit::TempWorld& world) {
  std::string report = world.Path("report.txt");
  EXPECT_EQ(kit::ChildProcess::StartMode("report_special_folders", {report}).Wait(), 0);
  return kit::ReadFile(report);
}

TEST(SpecialFolders, LocalDataFirstAndCreated) {
  kit::TempWorld world;
  std::string local = world.Path("home/local-data");
  world.SetEnv("XDG_DATA_HOME", local);
  world.SetEnv("XDG_CONFIG_HOME", world.Path("home/cfg/roaming"));
  world.SetEnv("DV_WIN32_COMMON_APPDATA", world.Path("ProgramData"));
  EXPECT_EQ(FoldersReport(world), world.Path("tmp") + "/\n" +          // the temporary folder
                                      world.Path("home/cfg") + "\n" +  // above the roaming folder
                                      world.Path("ProgramData") + "\n" + local + "/\n" + local + "/X/\n" + local +
                                      "/X/\n" + local + "/Z/\n" + local + "/Z/\n");
  EXPECT_TRUE(fs::is_directory(world.Path("home/cfg")));
  EXPECT_TRUE(fs::is_directory(local + "/X"));
  EXPECT_FALSE(fs::exists(local + "/Y"));
  EXPECT_TRUE(fs::is_directory(local + "/Z"));
  EXPECT_FALSE(fs::exists(world.Path("ProgramData")));  // asked, not created
}

TEST(SpecialFolders, FallsBackToTheMachineWideFolder) {
  kit::TempWorld world;
  world.SetEnv("HOME", "relative");  // no local or roaming folder can be told
  world.SetEnv("XDG_DATA_HOME", "relative");
  world.SetEnv("XDG_CONFIG_HOME", "relative");
  world.SetEnv("DV_WIN32_COMMON_APPDATA", world.Path("ProgramData"));
  std::string common = world.Path("ProgramData");
  EXPECT_EQ(FoldersReport(world), world.Path("tmp") + "/\n\n" + common + "\n" + common + "/\n" + common + "/X/\n" +
                                      common + "/X/\n" + common + "/Z/\n" + common + "/Z/\n");
}

TEST(SpecialFolders, TemporaryFolderTooLong) {
  kit::TempWorld world;
  world.SetEnv("TMPDIR", "/" + std::string(300, 't'));
  EXPECT_EQ(GetTempDir(), L"");
}

}  // namespace
}  // namespace GAMELAUNCHER
