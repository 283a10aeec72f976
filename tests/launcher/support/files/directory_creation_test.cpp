#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/temp_world.h"
#include "support/files/directory_creation.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

TEST(DirectoryCreation, TreeReportsTheLastCreation) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world.root());
  EXPECT_TRUE(CreateDirectoryTree(L"D:\\new1\\new2"));
  EXPECT_TRUE(fs::is_directory(world.root() + "/new1/new2"));
  EXPECT_FALSE(CreateDirectoryTree(L"D:\\new1\\new2"));  // there already
  EXPECT_TRUE(CreateDirectoryTree(Utf8ToWide(world.root()) + L"/x/y/"));
  EXPECT_TRUE(fs::is_directory(world.root() + "/x/y"));
  EXPECT_FALSE(CreateDirectoryTree(L""));
  world.WriteFile("file", "x");
  EXPECT_FALSE(CreateDirectoryTree(Utf8ToWide(world.root()) + L"/file/sub"));
  EXPECT_FALSE(CreateDirectoryTree(Utf8ToWide(world.root()) + L"/" + std::wstring(300, L'n')));  // name too long
}

TEST(DirectoryCreation, Recursive) {
  kit::TempWorld world;
  std::wstring root = Utf8ToWide(world.root());
  EXPECT_NE(CreateDirectoryRecursive((root + L"/a/b/c/").c_str()), 0);
  EXPECT_TRUE(fs::is_directory(world.root() + "/a/b/c"));
  EXPECT_NE(CreateDirectoryRecursive((root + L"/a/b/c").c_str()), 0);  // exists
  world.WriteFile("a/file", "x");
  EXPECT_EQ(CreateDirectoryRecursive((root + L"/a/file").c_str()), 0);  // a file of that name
  EXPECT_EQ(CreateDirectoryRecursive((root + L"/a/file/sub").c_str()), 0);
  EXPECT_FALSE(fs::exists(world.root() + "/a/file/sub"));
  EXPECT_EQ(CreateDirectoryRecursive(L""), 0);
  EXPECT_EQ(CreateDirectoryRecursive(nullptr), 0);
  EXPECT_EQ(CreateDirectoryRecursive((root + L"/" + std::wstring(300, L'n') + L"/x").c_str()), 0);
}

}  // namespace
}  // namespace GAMELAUNCHER
