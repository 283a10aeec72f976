/*
 * Checks the path helpers inside a kit::TempWorld, whose SetEnv calls set the environment
 * variables and the DV_WIN32_DRIVES drive table that the helpers read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/temp_world.h"
#include "support/files/path_helpers.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

TEST(PathHelpers, ModuleDir) {
  wchar_t module[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameW(nullptr, module, MAX_PATH), 0u);
  std::wstring path = module;
  // The cached folder is the module path up to, but not including, its last '/'; for /x/y/launcher
  // that is /x/y.
  EXPECT_EQ(GetModuleDirCached(), path.substr(0, path.rfind(L'/')));
}

TEST(PathHelpers, RoamingAppDataIsKeptOnceFound) {
  kit::TempWorld world;
  world.SetEnv("XDG_CONFIG_HOME", "relative");  // cannot be told: asked again next time
  world.SetEnv("HOME", "relative");
  EXPECT_EQ(GetRoamingAppDataDir(), L"");
  world.SetEnv("XDG_CONFIG_HOME", world.root() + "/roaming");
  EXPECT_EQ(GetRoamingAppDataDir(), Utf8ToWide(world.root() + "/roaming"));
  // After a first success the found folder is kept for the process, so a later change of
  // XDG_CONFIG_HOME is not seen.
  world.SetEnv("XDG_CONFIG_HOME", world.root() + "/other");
  EXPECT_EQ(GetRoamingAppDataDir(), Utf8ToWide(world.root() + "/roaming"));
}

TEST(PathHelpers, ExistsAndFixedDrive) {
  kit::TempWorld world;
  EXPECT_TRUE(PathExists(Utf8ToWide(world.WriteFile("f.txt", "x"))));
  EXPECT_TRUE(PathExists(Utf8ToWide(world.root())));
  EXPECT_FALSE(PathExists(Utf8ToWide(world.Path("missing"))));
  // Each entry maps a letter to a folder, with optional flags after a comma: C: has none and
  // counts as fixed, E: is flagged removable, and Z: is not in the table at all.
  world.SetEnv("DV_WIN32_DRIVES", "C:=/;E:=" + world.root() + ",removable");
  EXPECT_TRUE(IsFixedDrive(L"C:\\Games\\x"));
  EXPECT_TRUE(IsFixedDrive(L"C:"));
  EXPECT_FALSE(IsFixedDrive(L"E:\\Games"));
  EXPECT_FALSE(IsFixedDrive(L"Z:\\Games"));
}

TEST(PathHelpers, MakeDirectoryPath) {
  kit::TempWorld world;
  std::wstring deep = Utf8ToWide(world.root()) + L"/a/b/c";
  EXPECT_TRUE(MakeDirectoryPath(deep));
  EXPECT_TRUE(std::filesystem::is_directory(WideToUtf8(deep)));
  EXPECT_TRUE(MakeDirectoryPath(deep));  // already there
  std::wstring trailing = Utf8ToWide(world.root()) + L"/d/e/";
  EXPECT_FALSE(MakeDirectoryPath(trailing));  // made, then made again
  EXPECT_TRUE(std::filesystem::is_directory(world.root() + "/d/e"));
  EXPECT_FALSE(MakeDirectoryPath(L""));
  world.WriteFile("file", "x");
  // A regular file in the way of a path component makes creation fail.
  EXPECT_FALSE(MakeDirectoryPath(Utf8ToWide(world.root()) + L"/file/sub"));
}

}  // namespace
}  // namespace GAMELAUNCHER
