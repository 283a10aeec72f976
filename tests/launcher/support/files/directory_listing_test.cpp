#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/temp_world.h"
#include "support/files/directory_listing.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::wstring>;

// A tree: root/f1.txt root/f2.log root/a/fa.txt root/a/c/fc.txt root/b/ and a link to a folder
// outside the tree.
class DirectoryListing : public testing::Test {
 protected:
  void SetUp() override {
    world_.WriteFile("tree/f1.txt", "1");
    world_.WriteFile("tree/f2.log", "2");
    world_.WriteFile("tree/a/fa.txt", "a");
    world_.WriteFile("tree/a/c/fc.txt", "c");
    fs::create_directories(world_.Path("tree/b"));
    world_.WriteFile("outside/secret.txt", "s");
    fs::create_directory_symlink(world_.Path("outside"), world_.Path("tree/link"));
    root_ = Utf8ToWide(world_.Path("tree"));
  }

  kit::TempWorld world_;
  std::wstring root_;
};

TEST_F(DirectoryListing, FilesOfOneFolder) {
  Paths files{L"stale"};
  EXPECT_TRUE(ListFilesInDir(root_, &files, L"*"));
  EXPECT_EQ(files, (Paths{root_ + L"/f1.txt", root_ + L"/f2.log", root_ + L"/link"}));  // the link is no folder
  EXPECT_TRUE(ListFilesInDir(root_, &files, L"*.txt"));
  EXPECT_EQ(files, (Paths{root_ + L"/f1.txt"}));
  EXPECT_FALSE(ListFilesInDir(root_ + L"/b", &files, L"*"));
  EXPECT_TRUE(files.empty());
  EXPECT_FALSE(ListFilesInDir(root_ + L"/missing", &files, L"*"));
}

TEST_F(DirectoryListing, Subfolders) {
  Paths folders{L"kept"};
  EXPECT_TRUE(ListSubdirectories(root_ + L"\\", &folders, L"*"));
  EXPECT_EQ(folders, (Paths{L"kept", root_ + L"/a", root_ + L"/b"}));
  EXPECT_EQ(ListSubdirectoryNames(root_), (std::vector<std::wstring>{L"a", L"b"}));
  EXPECT_TRUE(ListSubdirectoryNames(root_ + L"/b").empty());
}

TEST_F(DirectoryListing, RecursiveWalksLevelByLevelInsideTheTree) {
  Paths folders;
  EXPECT_TRUE(ListSubdirectoriesRecursive(root_, &folders, L"*"));
  EXPECT_EQ(folders, (Paths{root_ + L"/a", root_ + L"/b", root_ + L"/a/c"}));
  Paths files;
  EXPECT_TRUE(ListFilesRecursive(root_, &files, L"*", L"*.txt"));
  EXPECT_EQ(files, (Paths{root_ + L"/a/fa.txt", root_ + L"/a/c/fc.txt", root_ + L"/f1.txt"}));
  Paths none;
  EXPECT_FALSE(ListSubdirectoriesRecursive(root_ + L"/missing", &none, L"*"));
  EXPECT_FALSE(ListFilesRecursive(root_ + L"/b", &none, L"*", L"*"));
}

TEST_F(DirectoryListing, NewestFileByCreationTime) {
  auto setCreation = [](const std::wstring& path, unsigned long long value) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME time{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
    EXPECT_TRUE(SetFileTime(file, &time, nullptr, nullptr));
    CloseHandle(file);
  };
  std::wstring logs = Utf8ToWide(world_.Path("logs"));
  world_.WriteFile("logs/older.log", "o");
  world_.WriteFile("logs/newer.log", "n");
  fs::create_directories(world_.Path("logs/sub"));
  setCreation(logs + L"/older.log", 133000000000000000ULL);
  setCreation(logs + L"/newer.log", 133000000010000000ULL);
  EXPECT_EQ(GetNewestFileInDir(logs), "newer.log");

  // A file written through another handle cannot be opened to read its time: it counts as oldest.
  HANDLE writer =
      CreateFileW((logs + L"/newer.log").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  testing::internal::CaptureStdout();
  EXPECT_EQ(GetNewestFileInDir(logs), "older.log");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed to open file "), std::string::npos);
  CloseHandle(writer);
}

TEST_F(DirectoryListing, NewestFileFailures) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(GetNewestFileInDir(root_ + L"/a/c/missing"), "");
  EXPECT_EQ(GetNewestFileInDir(root_ + L"/b"), "");  // only "." and ".."
  fs::create_directories(world_.Path("only_folders/x"));
  EXPECT_EQ(GetNewestFileInDir(Utf8ToWide(world_.Path("only_folders"))), "");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Failed to find first file in directory " + WideToUtf8(root_) + "/a/c/missing\n"),
            std::string::npos);
  EXPECT_NE(out.find("No files found in directory " + world_.Path("only_folders") + "\n"), std::string::npos);
}

}  // namespace
}  // namespace GAMELAUNCHER
