#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "kit/temp_world.h"
#include "wide_text.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

std::wstring FullPath(const std::wstring& path) {
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return L"!" + std::to_wstring(GetLastError());
  std::wstring text(size, L'\0');
  EXPECT_EQ(GetFullPathNameW(path.c_str(), size, text.data(), nullptr), size - 1);
  text.resize(size - 1);
  return text;
}

// Restores the current folder at the end of the scope.
class CurrentFolder {
 public:
  CurrentFolder() : saved_(fs::current_path()) {}
  ~CurrentFolder() { fs::current_path(saved_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  fs::path saved_;
};

TEST(FullPathName, ResolvesAndMapsDrives) {
  kit::TempWorld world;
  CurrentFolder restore;
  fs::create_directories(world.Path("cwd"));
  fs::current_path(world.Path("cwd"));
  world.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world.Path("d"));
  std::wstring root = Wide(world.root());
  struct Case {
    std::wstring given;
    std::wstring full;
  } cases[] = {
      {L"a\\b\\..\\c.txt", root + L"/cwd/a/c.txt"},
      {L"..\\x", root + L"/x"},
      {L"folder\\", root + L"/cwd/folder/"},
      {L"/usr//lib/./x", L"/usr/lib/x"},
      {L"/..", L"/"},
      {L"D:\\Games\\x", root + L"/d/Games/x"},
      {L"d:/Games/../../../y", root + L"/d/y"},  // never above the drive's folder
      {L"C:\\Windows", L"/Windows"},
      {L"Q:\\x", L"!" + std::to_wstring(ERROR_PATH_NOT_FOUND)},
      {L"", L"!" + std::to_wstring(ERROR_INVALID_NAME)},
      {L"a<b", L"!" + std::to_wstring(ERROR_INVALID_NAME)},
  };
  for (const Case& c : cases) EXPECT_EQ(FullPath(c.given), c.full) << std::string(c.given.begin(), c.given.end());
}

TEST(FullPathName, BufferRulesAndFilePart) {
  const std::wstring path = L"/games/dv/ver.ini";
  wchar_t buffer[32];
  LPWSTR filePart = nullptr;
  EXPECT_EQ(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), path.size() + 1);
  EXPECT_EQ(GetFullPathNameW(path.c_str(), static_cast<DWORD>(path.size()), buffer, &filePart), path.size() + 1);
  EXPECT_EQ(filePart, nullptr);
  ASSERT_EQ(GetFullPathNameW(path.c_str(), static_cast<DWORD>(path.size() + 1), buffer, &filePart), path.size());
  EXPECT_EQ(std::wstring(buffer), path);
  EXPECT_EQ(std::wstring(filePart), L"ver.ini");
  ASSERT_EQ(GetFullPathNameW(L"/games/dv/", 32, buffer, &filePart), 10u);
  EXPECT_EQ(filePart, nullptr);
}

TEST(CurrentDirectory, SetGetAndErrors) {
  kit::TempWorld world;
  CurrentFolder restore;
  fs::create_directories(world.Path("here"));
  world.WriteFile("file", "");
  ASSERT_TRUE(SetCurrentDirectoryW(Wide(world.Path("here")).c_str()));
  std::wstring expected = Wide(fs::canonical(world.Path("here")).string());
  wchar_t small[4];
  EXPECT_EQ(GetCurrentDirectoryW(4, small), expected.size() + 1);
  std::wstring buffer(expected.size() + 1, L'\0');
  EXPECT_EQ(GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data()), expected.size());
  EXPECT_EQ(buffer.c_str(), expected);

  EXPECT_FALSE(SetCurrentDirectoryW(Wide(world.Path("file")).c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
  EXPECT_FALSE(SetCurrentDirectoryW(Wide(world.root() + "/none/deeper").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(TempPath, FromTmpdirWithTrailingSeparator) {
  kit::TempWorld world;
  wchar_t buffer[MAX_PATH];
  std::wstring expected = Wide(world.Path("tmp")) + L"/";
  ASSERT_EQ(GetTempPathW(MAX_PATH, buffer), expected.size());
  EXPECT_EQ(std::wstring(buffer), expected);
  EXPECT_EQ(GetTempPathW(3, buffer), expected.size() + 1);
  world.SetEnv("TMPDIR", "");
  ASSERT_EQ(GetTempPathW(MAX_PATH, buffer), 5u);
  EXPECT_EQ(std::wstring(buffer), L"/tmp/");
}

TEST(Shlwapi, TextHelpers) {
  struct FileNameCase {
    std::wstring path, name;
  } names[] = {
      {L"C:\\games\\dvLauncher.exe", L"dvLauncher.exe"},
      {L"/opt/dv/dvLauncher", L"dvLauncher"},
      {L"a/b/", L"b/"},
      {L"plain", L"plain"},
      {L"C:file", L"file"},
      {L"", L""},
  };
  for (const auto& c : names) EXPECT_EQ(std::wstring(PathFindFileNameW(c.path.c_str())), c.name);

  struct CombineCase {
    const wchar_t* folder;
    const wchar_t* file;
    std::wstring joined;
  } combines[] = {
      {L"/games/dv", L"..", L"/games"},
      {L"/games/dv/", L"x.ini", L"/games/dv/x.ini"},
      {L"C:\\games\\dv", L"..\\other", L"C:/games/other"},
      {L"/games", L"/etc/x", L"/etc/x"},
      {L"rel", L"./a", L"rel/a"},
      {nullptr, L"x", L"x"},
  };
  wchar_t buffer[MAX_PATH];
  for (const auto& c : combines) {
    ASSERT_EQ(PathCombineW(buffer, c.folder, c.file), buffer);
    EXPECT_EQ(std::wstring(buffer), c.joined);
  }
  std::wstring tooLong(MAX_PATH, L'a');
  EXPECT_EQ(PathCombineW(buffer, L"/x", tooLong.c_str()), nullptr);
  EXPECT_EQ(buffer[0], L'\0');
  EXPECT_EQ(PathCombineW(buffer, nullptr, nullptr), nullptr);

  wchar_t path[MAX_PATH] = L"C:\\games";
  EXPECT_EQ(PathAddBackslashW(path), path + 9);
  EXPECT_EQ(std::wstring(path), L"C:\\games/");
  EXPECT_EQ(PathAddBackslashW(path), path + 9);
  std::wstring full(MAX_PATH - 1, L'b');
  std::copy(full.begin(), full.end(), path);
  path[MAX_PATH - 1] = L'\0';
  EXPECT_EQ(PathAddBackslashW(path), nullptr);

  wchar_t quoted[] = L"\"C:\\Program Files\\dv\"";
  EXPECT_TRUE(PathUnquoteSpacesW(quoted));
  EXPECT_EQ(std::wstring(quoted), L"C:\\Program Files\\dv");
  EXPECT_FALSE(PathUnquoteSpacesW(quoted));
  wchar_t half[] = L"\"open";
  EXPECT_FALSE(PathUnquoteSpacesW(half));
}

TEST(Shlwapi, ExistenceTests) {
  kit::TempWorld world;
  std::string file = world.WriteFile("dir/f.txt", "");
  EXPECT_TRUE(PathFileExistsW(Wide(file).c_str()));
  EXPECT_TRUE(PathFileExistsA(file.c_str()));
  EXPECT_TRUE(PathFileExistsW(Wide(world.Path("dir")).c_str()));
  EXPECT_FALSE(PathFileExistsW(Wide(world.Path("dir/none")).c_str()));
  EXPECT_FALSE(PathFileExistsW(nullptr));
  EXPECT_EQ(PathIsDirectoryW(Wide(world.Path("dir")).c_str()), static_cast<BOOL>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_FALSE(PathIsDirectoryW(Wide(file).c_str()));
}

TEST(ShellCreateDirectory, CreatesEveryLevel) {
  kit::TempWorld world;
  std::wstring deep = Wide(world.root()) + L"\\a\\b\\c";
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, deep.c_str(), nullptr), static_cast<int>(ERROR_SUCCESS));
  EXPECT_TRUE(fs::is_directory(world.Path("a/b/c")));
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, deep.c_str(), nullptr), static_cast<int>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(SHCreateDirectoryExA(nullptr, (world.root() + "/a/x/y/").c_str(), nullptr),
            static_cast<int>(ERROR_SUCCESS));
  EXPECT_TRUE(fs::is_directory(world.Path("a/x/y")));
  EXPECT_EQ(SHCreateDirectoryExA(nullptr, ".\\.plsdk", nullptr), static_cast<int>(ERROR_BAD_PATHNAME));
  world.WriteFile("blocker", "");
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, Wide(world.Path("blocker/sub")).c_str(), nullptr),
            static_cast<int>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
