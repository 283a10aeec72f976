#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/temp_world.h"
#include "support/files/directory_removal.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

TEST(DirectoryRemoval, WholeTree) {
  kit::TempWorld world;
  world.WriteFile("cache/u1/a.dat", "a");
  world.WriteFile("cache/u1/x/y/z/b.dat", "b");
  world.WriteFile("cache/u1/x/c", "c");
  fs::create_directories(world.Path("cache/u1/empty"));
  std::wstring tree = Utf8ToWide(world.Path("cache/u1"));
  EXPECT_TRUE(RemoveDirectoryTree(tree, true));
  EXPECT_FALSE(fs::exists(world.Path("cache/u1")));
  EXPECT_TRUE(fs::is_directory(world.Path("cache")));
  EXPECT_FALSE(RemoveDirectoryTree(tree, true));  // gone already
}

TEST(DirectoryRemoval, NonRecursiveRemovesOnlyAnEmptyFolder) {
  kit::TempWorld world;
  world.WriteFile("full/a", "a");
  fs::create_directories(world.Path("empty"));
  EXPECT_FALSE(RemoveDirectoryTree(Utf8ToWide(world.Path("full")), false));
  EXPECT_TRUE(fs::exists(world.Path("full/a")));
  EXPECT_TRUE(RemoveDirectoryTree(Utf8ToWide(world.Path("empty")), false));
  EXPECT_TRUE(RemoveDirectoryAll(Utf8ToWide(world.Path("full"))));
  EXPECT_FALSE(fs::exists(world.Path("full")));
}

TEST(DirectoryRemoval, PartsOfTheTree) {
  kit::TempWorld world;
  fs::create_directories(world.Path("t/a/b/c"));
  world.WriteFile("t/top.txt", "t");
  world.WriteFile("t/a/b/deep.txt", "d");
  std::wstring tree = Utf8ToWide(world.Path("t"));
  EXPECT_TRUE(DeleteFilesInTree(tree));
  EXPECT_FALSE(fs::exists(world.Path("t/top.txt")));
  EXPECT_FALSE(fs::exists(world.Path("t/a/b/deep.txt")));
  EXPECT_TRUE(fs::is_directory(world.Path("t/a/b/c")));
  EXPECT_FALSE(DeleteFilesInTree(tree));    // no file left
  EXPECT_TRUE(RemoveSubdirectories(tree));  // c before b before a
  EXPECT_TRUE(fs::is_empty(world.Path("t")));
  EXPECT_TRUE(RemoveSubdirectories(tree));  // none left
}

TEST(DirectoryRemoval, NeverFollowsLinksOutOfTheTree) {
  kit::TempWorld world;
  world.WriteFile("outside/keep.txt", "k");
  world.WriteFile("outside/inner/keep2.txt", "k");
  world.WriteFile("tree/own.txt", "o");
  fs::create_directory_symlink(world.Path("outside"), world.Path("tree/folder_link"));
  fs::create_symlink(world.Path("outside/keep.txt"), world.Path("tree/file_link"));
  fs::create_directory_symlink(world.Path("outside"), world.Path("tree_link"));

  // The tree's root given as a link: nothing behind it is walked.
  EXPECT_FALSE(RemoveDirectoryTree(Utf8ToWide(world.Path("tree_link")), true));
  EXPECT_TRUE(fs::exists(world.Path("outside/keep.txt")));

  EXPECT_TRUE(RemoveDirectoryTree(Utf8ToWide(world.Path("tree")), true));
  EXPECT_FALSE(fs::exists(world.Path("tree")));
  EXPECT_TRUE(fs::exists(world.Path("outside/keep.txt")));
  EXPECT_TRUE(fs::exists(world.Path("outside/inner/keep2.txt")));
}

TEST(DirectoryRemoval, ReadOnlyFileStops) {
  kit::TempWorld world;
  std::string locked = world.WriteFile("t/sub/locked.txt", "l");
  fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_FALSE(RemoveDirectoryTree(Utf8ToWide(world.Path("t")), true));
  EXPECT_TRUE(fs::exists(locked));
}

}  // namespace
}  // namespace GAMELAUNCHER
