/*
 * Tests directory search through FindFirstFileW, FindNextFileW and FindClose against Windows
 * matching rules. The Find helper runs a whole search and flattens it to the list of names, or to
 * one "!" entry with the error code when nothing is found, so each case is one comparison. Tests
 * cover wildcard patterns, the data returned for one entry, failing patterns, and drive roots
 * mapped to host folders through DV_WIN32_DRIVES.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/temp_world.h"
#include "wide_text.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// The names FindFirstFileW / FindNextFileW give, in order; "!" and the error when nothing is found.
std::vector<std::string> Find(const std::wstring& pattern) {
  // Each name is narrowed one wchar_t to one char, so only ASCII names come out intact.
  WIN32_FIND_DATAW data{};
  HANDLE search = FindFirstFileW(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return {"!" + std::to_string(GetLastError())};
  std::vector<std::string> names;
  do {
    std::wstring name = data.cFileName;
    names.emplace_back(name.begin(), name.end());
  } while (FindNextFileW(search, &data));
  // The loop must end because the entries ran out, not because of some other failure.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(search));
  return names;
}

using Names = std::vector<std::string>;

// Matching ignores case; the expected lists give "." and ".." first, then the names in an order
// that ignores case.
TEST(FindFiles, WildcardsAsWindowsMatchesThem) {
  kit::TempWorld world;
  for (const char* name : {"a.txt", "b.TXT", "readme", "a.txt.bak", "file1.txt", "file.txt", "x.y.z", "file12.txt"}) {
    world.WriteFile(std::string("dir/") + name, "");
  }
  fs::create_directories(world.Path("dir/sub"));
  std::wstring dir = Wide(world.Path("dir")) + L"\\";
  const std::string notFound = "!" + std::to_string(ERROR_FILE_NOT_FOUND);
  struct Case {
    std::wstring pattern;
    Names names;
  } cases[] = {
      {L"*",
       {".", "..", "a.txt", "a.txt.bak", "b.TXT", "file.txt", "file1.txt", "file12.txt", "readme", "sub", "x.y.z"}},
      {L"*.*",
       {".", "..", "a.txt", "a.txt.bak", "b.TXT", "file.txt", "file1.txt", "file12.txt", "readme", "sub", "x.y.z"}},
      {L"*.txt", {"a.txt", "b.TXT", "file.txt", "file1.txt", "file12.txt"}},
      {L"*.", {".", "..", "readme", "sub"}},      // names without a dot
      {L"file?.txt", {"file.txt", "file1.txt"}},  // '?' also matches nothing before a dot
      {L"file??.txt", {"file.txt", "file1.txt", "file12.txt"}},
      {L"?.TXT", {"a.txt", "b.TXT"}},
      {L"A.*", {"a.txt", "a.txt.bak"}},
      {L"readme.*", {"readme"}},  // ".*" also matches the end
      {L"*.y", {notFound}},       // '*' before a dot stops at the last dot
      {L"*.Z", {"x.y.z"}},
      {L"sub", {"sub"}},  // no wildcard: that entry only
      {L"nothing*", {notFound}},
  };
  // The pattern is printed as narrow text when a case fails.
  for (const Case& c : cases) {
    EXPECT_EQ(Find(dir + c.pattern), c.names) << std::string(c.pattern.begin(), c.pattern.end());
  }
}

TEST(FindFiles, EntryData) {
  kit::TempWorld world;
  world.WriteFile("dir/five.bin", "12345");
  fs::create_directories(world.Path("dir/folder"));
  WIN32_FIND_DATAW data{};
  // A search on one exact name gives that entry's size, attributes and times.
  HANDLE search = FindFirstFileW(Wide(world.Path("dir/five.bin")).c_str(), &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
  // No short alternative name is given.
  EXPECT_EQ(data.cAlternateFileName[0], L'\0');
  FindClose(search);
  search = FindFirstFileW(Wide(world.Path("dir/fold*")).c_str(), &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_FALSE(FindNextFileW(search, &data));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(search));
  // A closed search handle is invalid, so closing it again fails.
  EXPECT_FALSE(FindClose(search));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(FindFiles, Failures) {
  kit::TempWorld world;
  world.WriteFile("dir/file", "");
  const auto code = [](DWORD error) { return Names{"!" + std::to_string(error)}; };
  EXPECT_EQ(Find(Wide(world.root() + "/missing/*")), code(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(Find(Wide(world.Path("dir/missing"))), code(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(Find(Wide(world.Path("dir/file/*"))), code(ERROR_PATH_NOT_FOUND));
  // A folder name with a wildcard fails with ERROR_INVALID_NAME instead of not found.
  EXPECT_EQ(Find(Wide(world.Path("d*/file"))), code(ERROR_INVALID_NAME));  // wildcards only in the last name
  // A pattern ending in a separator, or naming only a drive, matches nothing.
  EXPECT_EQ(Find(Wide(world.Path("dir")) + L"\\"), code(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(Find(L"C:\\"), code(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(Find(L"C:"), code(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(Find(L""), code(ERROR_PATH_NOT_FOUND));
  // A null data pointer is rejected before any search starts.
  EXPECT_EQ(FindFirstFileW(Wide(world.Path("dir/*")).c_str(), nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(FindFiles, RootsHaveNoDotEntries) {
  kit::TempWorld world;
  world.WriteFile("d/game.exe", "");
  // Maps drive C: to the host root and D: to the world's d folder, written as letter=path pairs
  // separated by semicolons.
  world.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world.Path("d"));
  EXPECT_EQ(Find(L"D:\\*"), Names{"game.exe"});
  // Drive letters are matched without case and forward slashes work as separators.
  EXPECT_EQ(Find(L"d:/*.exe"), Names{"game.exe"});
  EXPECT_EQ(Find(L"D:\\game.exe"), Names{"game.exe"});
  // The host root's content varies, so only the absence of the dot entries is checked.
  for (const std::string& name : Find(L"C:\\*")) {
    EXPECT_NE(name, ".");
    EXPECT_NE(name, "..");
  }
}

}  // namespace
