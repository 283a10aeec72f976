/*
 * Checks that GetFileIcon gives an icon handle only for a file that exists. It also checks that
 * DestroyIconHandle frees that handle exactly once and that the handle works as a window's big and
 * small icon.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/plain_window.h"
#include "kit/temp_world.h"
#include "support/shell/file_icon.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

TEST(FileIconTest, IconOfAnExistingFileOnly) {
  kit::TempWorld world;
  // The path lies inside the temporary world but was never written, so the lookup must yield
  // nullptr.
  EXPECT_EQ(GetFileIcon(Utf8ToWide(world.root() + "/missing.exe").c_str()), nullptr);
  EXPECT_EQ(GetFileIcon(nullptr), nullptr);

  HICON icon = GetFileIcon(Utf8ToWide(world.WriteFile("game/game.exe", "MZ")).c_str());
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(DestroyIconHandle(icon));
  // A second destroy of the same handle reports false, so the handle is no longer valid after the
  // first.
  EXPECT_FALSE(DestroyIconHandle(icon));
}

TEST(FileIconTest, AWindowGivenTheIconReturnsIt) {
  kit::TempWorld world;
  HWND window = kit::CreatePlainWindow(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
  ASSERT_NE(window, nullptr);
  HICON icon = GetFileIcon(Utf8ToWide(world.WriteFile("game.exe", "MZ")).c_str());
  ASSERT_NE(icon, nullptr);

  // Both icon sizes get the same handle, and WM_GETICON must hand that handle back unchanged.
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(icon));
  DestroyWindow(window);
  EXPECT_TRUE(DestroyIconHandle(icon));
}

}  // namespace
}  // namespace GAMELAUNCHER
