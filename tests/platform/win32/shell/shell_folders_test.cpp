/*
 * Checks where SHGetFolderPathW and SHGetFolderPathA put the per-user, common and desktop folders
 * under a temporary home. It covers how environment variables and the user-dirs.dirs file move
 * those folders, and how GetSystemDirectoryW prefixes its folder with the drive letter whose
 * mapping contains it.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/temp_world.h"
#include "wide_text.h"
#include "windows.h"

namespace {

std::wstring FolderW(int csidl) {
  wchar_t path[MAX_PATH] = {};
  // Any failure becomes a marker text, so a mismatch shows the failure rather than an empty
  // buffer.
  if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return L"<failed>";
  return path;
}

TEST(ShellFolders, EachFolderHasItsXdgPlace) {
  kit::TempWorld world;
  std::string home = world.root() + "/home";
  unsetenv("XDG_DESKTOP_DIR");
  unsetenv("DV_WIN32_COMMON_APPDATA");
  EXPECT_EQ(FolderW(CSIDL_APPDATA), Wide(home + "/.config"));
  EXPECT_EQ(FolderW(CSIDL_LOCAL_APPDATA), Wide(home + "/.local/share"));
  EXPECT_EQ(FolderW(CSIDL_COMMON_APPDATA), Wide(world.root() + "/win32/ProgramData"));
  EXPECT_EQ(FolderW(CSIDL_DESKTOP), Wide(home + "/Desktop"));
  EXPECT_EQ(FolderW(CSIDL_DESKTOPDIRECTORY), Wide(home + "/Desktop"));

  // The user-dirs.dirs entry is read with $HOME expanded. The XDG_DESKTOP_DIR variable set
  // afterwards takes precedence over the file.
  world.WriteFile("home/.config/user-dirs.dirs",
                  "# written by xdg-user-dirs\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  EXPECT_EQ(FolderW(CSIDL_DESKTOPDIRECTORY), Wide(home + "/Schreibtisch"));
  world.SetEnv("XDG_DESKTOP_DIR", "/srv/desk");
  EXPECT_EQ(FolderW(CSIDL_DESKTOP), L"/srv/desk");
  world.SetEnv("DV_WIN32_COMMON_APPDATA", "/var/lib/dv");
  EXPECT_EQ(FolderW(CSIDL_COMMON_APPDATA), L"/var/lib/dv");

  world.SetEnv("XDG_DATA_HOME", "relative/share");  // not absolute: not used
  EXPECT_EQ(FolderW(CSIDL_LOCAL_APPDATA), Wide(home + "/.local/share"));

  char narrow[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, narrow), S_OK);
  EXPECT_EQ(std::string(narrow), home + "/.config");
  // A folder id outside those served gives E_INVALIDARG.
  EXPECT_EQ(SHGetFolderPathA(nullptr, 0x0005, nullptr, SHGFP_TYPE_CURRENT, narrow), E_INVALIDARG);

  // A config home of 301 characters plus /.config cannot fit in MAX_PATH, so the call fails with
  // E_FAIL instead of truncating.
  world.SetEnv("XDG_CONFIG_HOME", "/" + std::string(300, 'x'));
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, narrow), E_FAIL);
}

TEST(SystemDirectory, WrittenWithTheDriveThatHoldsIt) {
  kit::TempWorld world;
  struct Case {
    const char* drives;
    const wchar_t* folder;
  } cases[] = {
      {"C:=/", L"C:/usr/lib"}, {"C:=/home;D:=/usr", L"D:/lib"}, {"E:=/", L"E:/usr/lib"}, {"C:=/home", L"/usr/lib"}};
  for (const Case& c : cases) {
    world.SetEnv("DV_WIN32_DRIVES", c.drives);
    wchar_t folder[MAX_PATH] = {};
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    EXPECT_EQ(std::wstring(folder), c.folder) << c.drives;
    EXPECT_EQ(length, std::wstring(c.folder).size());
  }
  world.SetEnv("DV_WIN32_DRIVES", "C:=/");
  wchar_t tiny[4] = {L'?', L'?', L'?', L'?'};
  // C:/usr/lib is 10 units. A buffer that is too small gets back the size needed including the
  // terminator, 11, and is left untouched.
  EXPECT_EQ(GetSystemDirectoryW(tiny, 4), 11u);
  EXPECT_EQ(tiny[0], L'?');
}

}  // namespace
