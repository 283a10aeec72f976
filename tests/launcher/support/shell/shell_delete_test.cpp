/*
 * Exercises ShellDeletePath, which returns 0 on success and nonzero otherwise. It runs against
 * single files, whole folder trees named by drive-letter paths, and inputs that must leave the
 * disk as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/temp_world.h"
#include "support/shell/shell_delete.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

TEST(ShellDelete, FilesAndTrees) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world.root());
  std::string zip = world.WriteFile("game/full.zip", "zip");
  world.WriteFile("game/unzip/a/b.txt", "b");
  world.WriteFile("outside/keep.txt", "k");
  // A directory link inside the tree points outside it; the check on outside/keep.txt below shows
  // the tree delete removes the link without emptying its target.
  fs::create_directory_symlink(world.Path("outside"), world.Path("game/unzip/link"));
  EXPECT_EQ(ShellDeletePath(Utf8ToWide(zip).c_str()), 0);
  EXPECT_FALSE(fs::exists(zip));
  EXPECT_EQ(ShellDeletePath(L"D:\\game\\unzip"), 0);
  EXPECT_FALSE(fs::exists(world.Path("game/unzip")));
  EXPECT_TRUE(fs::exists(world.Path("outside/keep.txt")));
}

TEST(ShellDelete, FailuresChangeNothing) {
  kit::TempWorld world;
  std::string kept = world.WriteFile("kept.txt", "k");
  EXPECT_NE(ShellDeletePath(Utf8ToWide(world.Path("missing.txt")).c_str()), 0);
  EXPECT_NE(ShellDeletePath(Utf8ToWide(world.root() + "/" + std::string(300, 'n')).c_str()), 0);
  EXPECT_NE(ShellDeletePath(L""), 0);
  EXPECT_NE(ShellDeletePath(nullptr), 0);
  EXPECT_TRUE(fs::exists(kept));

  // A long path is taken whole, never cut to a shorter one that names something else.
  std::string deep = world.root();
  while (deep.size() < 300) deep += "/" + std::string(50, 'd');
  fs::create_directories(deep);
  std::string file = world.WriteFile(deep.substr(world.root().size() + 1) + "/f.txt", "f");
  EXPECT_EQ(ShellDeletePath(Utf8ToWide(file).c_str()), 0);
  EXPECT_FALSE(fs::exists(file));
  // Only f.txt goes; the deep folder that held it stays.
  EXPECT_TRUE(fs::is_directory(deep));
}

}  // namespace
}  // namespace GAMELAUNCHER
