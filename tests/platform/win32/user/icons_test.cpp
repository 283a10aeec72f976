/*
 * Checks icon handles: shell icons for files and folders, icons loaded from icon files, shared
 * loads, DestroyIcon on live, destroyed and foreign handles, and a window's big and small icons.
 * Each icon is identified through win32_impl::FindIcon, whose object keeps the path the icon came
 * from.
 */
#include <gtest/gtest.h>

#include <string>

#include "internal/user/icon_object.h"
#include "kit/plain_window.h"
#include "kit/temp_world.h"
#include "wide_text.h"
#include "windows.h"

namespace {

HICON ShellIcon(const std::wstring& path) {
  SHFILEINFOW info{};
  // A nonzero result means success, and the icon is then in info.hIcon. Otherwise the helper
  // returns null.
  return SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_ICON) ? info.hIcon : nullptr;
}

std::wstring SourceOf(HICON icon) {
  // FindIcon returns null for a handle it does not know, so SourceOf gives "<no icon>" instead of
  // a path.
  std::shared_ptr<const win32_impl::IconObject> object = win32_impl::FindIcon(icon);
  return object ? object->source() : L"<no icon>";
}

TEST(Icons, ShellIconOfAFileOrFolderUntilDestroyed) {
  kit::TempWorld world;
  // The file content is just "MZ". Wide turns the narrow world paths into wide ones.
  const std::wstring file = Wide(world.WriteFile("games/game.exe", "MZ"));
  const std::wstring folder = Wide(world.Path("games"));
  HICON fileIcon = ShellIcon(file);
  ASSERT_NE(fileIcon, nullptr);
  EXPECT_EQ(SourceOf(fileIcon), file);
  HICON folderIcon = ShellIcon(folder);
  ASSERT_NE(folderIcon, nullptr);
  // The folder gets its own handle, separate from the file's.
  EXPECT_NE(folderIcon, fileIcon);
  // A Windows path goes through the drive table (C: is "/").
  HICON driveIcon = ShellIcon(L"C:" + file);
  // The source is kept exactly as given, with the "C:" prefix.
  EXPECT_EQ(SourceOf(driveIcon), L"C:" + file);

  EXPECT_TRUE(DestroyIcon(fileIcon));
  // A second DestroyIcon on the same handle fails with ERROR_INVALID_CURSOR_HANDLE.
  EXPECT_FALSE(DestroyIcon(fileIcon));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_CURSOR_HANDLE);
  EXPECT_TRUE(DestroyIcon(folderIcon));
  EXPECT_TRUE(DestroyIcon(driveIcon));

  // Another kind of handle is no icon and stays open.
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // DestroyIcon refuses an event handle, and the CloseHandle that succeeds afterwards shows the
  // event was left open.
  EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(event)));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_CURSOR_HANDLE);
  EXPECT_TRUE(CloseHandle(event));
  // A null handle is refused.
  EXPECT_FALSE(DestroyIcon(nullptr));
}

TEST(Icons, NoIconForAMissingPathOrOtherFlags) {
  kit::TempWorld world;
  const std::wstring file = Wide(world.WriteFile("game.exe", "MZ"));
  struct Case {
    std::wstring path;
    UINT flags;
    UINT size;
    DWORD error;
  } const cases[] = {
      {Wide(world.Path("missing.exe")), SHGFI_ICON, sizeof(SHFILEINFOW), ERROR_FILE_NOT_FOUND},
      {Wide(world.root() + "/missing/game.exe"), SHGFI_ICON, sizeof(SHFILEINFOW), ERROR_PATH_NOT_FOUND},
      {file, SHGFI_ICON | 0x1, sizeof(SHFILEINFOW), ERROR_INVALID_PARAMETER},
      {file, 0, sizeof(SHFILEINFOW), ERROR_INVALID_PARAMETER},
      {file, SHGFI_ICON, 692, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SHFILEINFOW info{};
    SetLastError(0);
    // Each refused call returns 0, sets the expected error and leaves hIcon null.
    EXPECT_EQ(SHGetFileInfoW(c.path.c_str(), 0, &info, c.size, c.flags), 0u) << c.flags;
    EXPECT_EQ(GetLastError(), c.error) << c.flags;
    EXPECT_EQ(info.hIcon, nullptr);
  }
  // A null record is refused even with valid flags.
  EXPECT_EQ(SHGetFileInfoW(file.c_str(), 0, nullptr, sizeof(SHFILEINFOW), SHGFI_ICON), 0u);
}

TEST(Icons, WindowKeepsItsBigAndSmallIcon) {
  kit::TempWorld world;
  HWND window = kit::CreatePlainWindow(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  ASSERT_NE(window, nullptr);
  // Empty files still give shell icons, and their paths tell big and small apart.
  HICON big = ShellIcon(Wide(world.WriteFile("big.exe", "")));
  HICON small = ShellIcon(Wide(world.WriteFile("small.exe", "")));
  ASSERT_TRUE(big && small);

  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL2, 0), 0);
  // WM_SETICON returns the icon it replaces, which is 0 for the first big icon.
  EXPECT_EQ(SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
  // Without a small icon the big one stands in for it.
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(big));
  // ICON_SMALL returns only an icon set as small, so it still gives 0 while ICON_SMALL2 falls back
  // to the big one.
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
  // No small icon was set before, so the previous small icon returned is 0.
  EXPECT_EQ(SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
  const LRESULT given = SendMessageW(window, WM_GETICON, ICON_BIG, 0);
  // Setting the small icon leaves the big one in place.
  EXPECT_EQ(SourceOf(reinterpret_cast<HICON>(given)), Wide(world.Path("big.exe")));
  // Once a small icon exists, ICON_SMALL2 returns it instead of the big one.
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(small));
  DestroyWindow(window);
  DestroyIcon(big);
  DestroyIcon(small);
}

TEST(Icons, IconFilesLoadOnlyFromFilesThatAreIcons) {
  kit::TempWorld world;
  // The icon and cursor headers differ only in their third byte. Only the first is accepted as an
  // icon, and the cursor header is refused as invalid data.
  const std::wstring icon = Wide(world.WriteFile("res/img/icon.ico", std::string("\0\0\1\0\1\0", 6)));
  const std::wstring cursor = Wide(world.WriteFile("arrow.cur", std::string("\0\0\2\0\1\0", 6)));
  // Two bytes are shorter than the six-byte header.
  const std::wstring shortFile = Wide(world.WriteFile("short.ico", std::string("\0\0", 2)));
  constexpr UINT kFromFile = LR_LOADFROMFILE | LR_DEFAULTSIZE;
  struct Case {
    const char* name;
    std::wstring path;
    UINT type;
    UINT flags;
    DWORD error;  // 0: loaded
  } const cases[] = {
      {"an icon file", icon, IMAGE_ICON, kFromFile, 0},
      {"a missing file", Wide(world.Path("missing.ico")), IMAGE_ICON, kFromFile, ERROR_FILE_NOT_FOUND},
      {"a missing folder", Wide(world.root() + "/none/icon.ico"), IMAGE_ICON, kFromFile, ERROR_PATH_NOT_FOUND},
      {"a cursor file", cursor, IMAGE_ICON, kFromFile, ERROR_INVALID_DATA},
      {"a file shorter than the header", shortFile, IMAGE_ICON, kFromFile, ERROR_INVALID_DATA},
      {"not from a file", icon, IMAGE_ICON, LR_DEFAULTSIZE, ERROR_INVALID_PARAMETER},
      {"another image type", icon, 0, kFromFile, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE adds the case name to every failure inside the loop.
    SCOPED_TRACE(c.name);
    SetLastError(0);
    HICON loaded = static_cast<HICON>(LoadImageW(nullptr, c.path.c_str(), c.type, 0, 0, c.flags));
    // A successful load records the path as given, and the icon is destroyed so that no handle
    // outlives the case.
    if (c.error == 0) {
      EXPECT_EQ(SourceOf(loaded), c.path);
      EXPECT_TRUE(DestroyIcon(loaded));
    } else {
      EXPECT_EQ(loaded, nullptr);
      EXPECT_EQ(GetLastError(), c.error);
    }
  }
}

TEST(Icons, ASharedIconIsTheSameWhileItLives) {
  kit::TempWorld world;
  const std::wstring icon = Wide(world.WriteFile("icon.ico", std::string("\0\0\1\0\1\0", 6)));
  constexpr UINT kShared = LR_LOADFROMFILE | LR_DEFAULTSIZE | LR_SHARED;
  HANDLE first = LoadImageW(nullptr, icon.c_str(), IMAGE_ICON, 0, 0, kShared);
  ASSERT_NE(first, nullptr);
  // A second shared load of the same file returns the same handle.
  EXPECT_EQ(LoadImageW(nullptr, icon.c_str(), IMAGE_ICON, 0, 0, kShared), first);
  HANDLE own = LoadImageW(nullptr, icon.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
  EXPECT_NE(own, first) << "without LR_SHARED every load is a new icon";
  EXPECT_TRUE(DestroyIcon(static_cast<HICON>(own)));
  // The shared icon can be destroyed like any other.
  EXPECT_TRUE(DestroyIcon(static_cast<HICON>(first)));
  HANDLE again = LoadImageW(nullptr, icon.c_str(), IMAGE_ICON, 0, 0, kShared);
  // Once the shared icon is destroyed, a new shared load gives a live icon instead of the stale
  // handle.
  EXPECT_NE(SourceOf(static_cast<HICON>(again)), L"<no icon>") << "a destroyed shared icon is loaded anew";
  EXPECT_TRUE(DestroyIcon(static_cast<HICON>(again)));
}

}  // namespace
