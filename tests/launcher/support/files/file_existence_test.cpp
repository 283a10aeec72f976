#include <gtest/gtest.h>

#include <string>

#include "kit/temp_world.h"
#include "support/files/file_existence.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

TEST(FileExistence, FilesFoldersAndPatterns) {
  kit::TempWorld world;
  world.WriteFile("logs/a.txt", "x");
  world.WriteFile("logs/b.log", "x");
  world.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world.root());
  const std::wstring root = Utf8ToWide(world.root());
  struct Case {
    std::wstring path;
    bool file, folder;
  } cases[] = {
      {root + L"/logs", false, true},
      {root + L"/logs/", false, true},
      {root + L"\\logs\\", false, true},
      {L"D:\\logs", false, true},
      {L"d:/logs/", false, true},
      {root + L"/logs/a.txt", true, false},
      {L"D:\\logs\\a.txt", true, false},
      {root + L"/logs/*.txt", true, false},  // the first match is a file
      {root + L"/*", false, true},           // the first match is "."
      {root + L"/logs/missing", false, false},
      {root + L"/missing/a.txt", false, false},
      {L"Z:\\logs", false, false},
      {L"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileExists(c.path), c.file) << WideToUtf8(c.path);
    EXPECT_EQ(DirectoryExists(c.path), c.folder) << WideToUtf8(c.path);
  }
}

TEST(FileExistence, AttributeTests) {
  kit::TempWorld world;
  std::wstring file = Utf8ToWide(world.WriteFile("f.txt", "x"));
  std::wstring folder = Utf8ToWide(world.root());
  std::wstring missing = folder + L"/missing";
  EXPECT_TRUE(PathIsFile(file.c_str()));
  EXPECT_FALSE(PathIsFile(folder.c_str()));
  EXPECT_FALSE(PathIsFile(missing.c_str()));
  EXPECT_EQ(GetPathKind(file.c_str()), 1);
  EXPECT_EQ(GetPathKind(folder.c_str()), 2);
  EXPECT_EQ(GetPathKind(missing.c_str()), 0);
  EXPECT_TRUE(IsDotOrDotDot(L"."));
  EXPECT_TRUE(IsDotOrDotDot(L".."));
  EXPECT_FALSE(IsDotOrDotDot(L"..."));
  EXPECT_FALSE(IsDotOrDotDot(L".a"));
}

TEST(FileExistence, LockedFile) {
  kit::TempWorld world;
  std::wstring file = Utf8ToWide(world.WriteFile("game.exe", "x"));
  EXPECT_FALSE(IsFileLocked(file));
  HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(IsFileLocked(file));
  CloseHandle(held);
  EXPECT_FALSE(IsFileLocked(file));
  EXPECT_FALSE(IsFileLocked(Utf8ToWide(world.root())));  // a folder is no file
  EXPECT_FALSE(IsFileLocked(file + L".missing"));
}

}  // namespace
}  // namespace GAMELAUNCHER
