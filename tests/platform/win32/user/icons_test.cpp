#include <gtest/gtest.h>

#include <string>

#include "internal/user/icon_object.h"
#include "kit/plain_window.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace {

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

HICON ShellIcon(const std::wstring& path) {
  SHFILEINFOW info{};
  return SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_ICON) ? info.hIcon : nullptr;
}

std::wstring SourceOf(HICON icon) {
  std::shared_ptr<const win32_impl::IconObject> object = win32_impl::FindIcon(icon);
  return object ? object->source() : L"<no icon>";
}

TEST(Icons, ShellIconOfAFileOrFolderUntilDestroyed) {
  kit::TempWorld world;
  const std::wstring file = Wide(world.WriteFile("games/game.exe", "MZ"));
  const std::wstring folder = Wide(world.Path("games"));
  HICON fileIcon = ShellIcon(file);
  ASSERT_NE(fileIcon, nullptr);
  EXPECT_EQ(SourceOf(fileIcon), file);
  HICON folderIcon = ShellIcon(folder);
  ASSERT_NE(folderIcon, nullptr);
  EXPECT_NE(folderIcon, fileIcon);
  // A Windows path goes through the drive table (C: is "/").
  HICON driveIcon = ShellIcon(L"C:" + file);
  EXPECT_EQ(SourceOf(driveIcon), L"C:" + file);

  EXPECT_TRUE(DestroyIcon(fileIcon));
  EXPECT_FALSE(DestroyIcon(fileIcon));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_CURSOR_HANDLE);
  EXPECT_TRUE(DestroyIcon(folderIcon));
  EXPECT_TRUE(DestroyIcon(driveIcon));

  // Another kind of handle is no icon and stays open.
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(event)));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_CURSOR_HANDLE);
  EXPECT_TRUE(CloseHandle(event));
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
    EXPECT_EQ(SHGetFileInfoW(c.path.c_str(), 0, &info, c.size, c.flags), 0u) << c.flags;
    EXPECT_EQ(GetLastError(), c.error) << c.flags;
    EXPECT_EQ(info.hIcon, nullptr);
  }
  EXPECT_EQ(SHGetFileInfoW(file.c_str(), 0, nullptr, sizeof(SHFILEINFOW), SHGFI_ICON), 0u);
}

TEST(Icons, WindowKeepsItsBigAndSmallIcon) {
  kit::TempWorld world;
  HWND window = kit::CreatePlainWindow(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  ASSERT_NE(window, nullptr);
  HICON big = ShellIcon(Wide(world.WriteFile("big.exe", "")));
  HICON small = ShellIcon(Wide(world.WriteFile("small.exe", "")));
  ASSERT_TRUE(big && small);

  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL2, 0), 0);
  EXPECT_EQ(SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
  // Without a small icon the big one stands in for it.
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(big));
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_EQ(SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
  const LRESULT given = SendMessageW(window, WM_GETICON, ICON_BIG, 0);
  EXPECT_EQ(SourceOf(reinterpret_cast<HICON>(given)), Wide(world.Path("big.exe")));
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(small));
  DestroyWindow(window);
  DestroyIcon(big);
  DestroyIcon(small);
}

}  // namespace
