/*
 * Tests four helpers: decoding a chunked HTTP body in place, writing upper-case hex text, choosing
 * a size unit, and bringing a window to the front. The chunked cases compare the decoded text.
 * They also check that bytes the text no longer uses are zeroed, while bytes past the body's
 * terminator stay as they were. The window test registers one plain window class and creates two
 * popups from it. It pushes the hidden one to the bottom, then checks visibility, z-order, topmost
 * style, size and minimized state around RaiseWindow.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/net/chunked_body.h"
#include "support/shell/window_front.h"
#include "support/text/hex_text.h"
#include "support/text/size_unit_text.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

TEST(ChunkedBody, DecodesInPlace) {
  // Bodies that are cut short or have no last chunk keep what was decoded so far, and text that is
  // not chunked decodes to nothing.
  struct Case {
    std::string body, text;
  } cases[] = {
      {"4\r\nWiki\r\n5\r\npedia\r\n0\r\n\r\n", "Wikipedia"},
      {"1a;name=value\r\nabcdefghijklmnopqrstuvwxyz\r\n0\r\n\r\n", "abcdefghijklmnopqrstuvwxyz"},  // an extension
      {"A\r\n0123456789\r\n3\r\nabc\r\n", "0123456789abc"},                                        // no last chunk
      {"10\r\nshort", "short"},    // cut short: what there is
      {"4\r\nWiki\r\n5", "Wiki"},  // a size line without its end
      {"not chunked", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    // The first 'Z' becomes the terminator below, so the three after it show whether decoding
    // wrote past the body.
    std::string buffer = c.body + std::string(4, 'Z');  // bytes past the text must stay
    char* body = buffer.data();
    buffer[c.body.size()] = '\0';
    EXPECT_EQ(DecodeChunkedBody(body), body);
    EXPECT_EQ(std::string(body), c.text) << c.body;
    // Decoding shrinks the text, so every byte from its end up to the old end must now be NUL: for
    // the first case 24 - 9 = 15 bytes.
    EXPECT_EQ(std::string(body + c.text.size(), c.body.size() - c.text.size()),
              std::string(c.body.size() - c.text.size(), '\0'));
    EXPECT_EQ(buffer.substr(c.body.size() + 1), "ZZZ");
  }
  EXPECT_EQ(DecodeChunkedBody(nullptr), nullptr);
}

TEST(HexUpper, Texts) {
  const unsigned char bytes[] = {0x0A, 0xFF, 0x00, 0x7C};
  EXPECT_EQ(BytesToHexUpper(bytes, 2), "0AFF");
  EXPECT_EQ(BytesToHexUpper(bytes, 0), "");
  EXPECT_EQ(BytesToHexUpper(nullptr, 3), "");
  char out[9] = "........";
  EXPECT_EQ(BytesToHexUpperInto(bytes, 4, out), 8);
  EXPECT_STREQ(out, "0AFF007C");
  char untouched[3] = "..";
  EXPECT_EQ(BytesToHexUpperInto(bytes, 0, untouched), 0);
  EXPECT_EQ(BytesToHexUpperInto(nullptr, 1, untouched), 0);
  EXPECT_EQ(BytesToHexUpperInto(bytes, 1, nullptr), 0);
  EXPECT_STREQ(untouched, "..");
}

TEST(SizeUnitText, GigabytesOrMegabytes) {
  std::wstring unit;
  float size = 0.5f;
  // A size below 1 is rewritten in megabytes, 0.5 * 1024 = 512, and the returned unit is the
  // string stored in unit.
  EXPECT_EQ(SizeUnitText(&unit, &size), L"MB");
  EXPECT_EQ(size, 512.0f);
  size = 2.0f;
  EXPECT_EQ(&SizeUnitText(&unit, &size), &unit);
  EXPECT_EQ(unit, L"GB");
  EXPECT_EQ(size, 2.0f);
  size = 1.0f;
  // Exactly 1.0 already counts as gigabytes.
  EXPECT_EQ(SizeUnitText(&unit, &size), L"GB");
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND CreatePlainWindow(DWORD style) {
  // The function-local static registers the class once, on the first call, however many windows
  // are created later.
  static const ATOM registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = PlainProc;
    windowClass.lpszClassName = L"RaiseTestWindow";
    return RegisterClassExW(&windowClass);
  }();
  EXPECT_NE(registered, 0);
  return CreateWindowExW(0, L"RaiseTestWindow", L"", style, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
}

TEST(WindowRaise, RestoresShowsAndRaisesWithoutStayingOnTop) {
  HWND other = CreatePlainWindow(WS_POPUP | WS_VISIBLE);
  HWND window = CreatePlainWindow(WS_POPUP);
  ASSERT_NE(window, nullptr);
  SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(IsWindowVisibleStyle(window), 0);
  EXPECT_TRUE(RaiseWindow(window));
  EXPECT_EQ(IsWindowVisibleStyle(window), 1);
  EXPECT_FALSE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // GW_HWNDFIRST gives the highest top-level window in z-order, so this checks that the raised
  // window now sits above the other.
  EXPECT_EQ(GetWindow(other, GW_HWNDFIRST), window);

  ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window));
  EXPECT_TRUE(RaiseWindow(window));
  EXPECT_FALSE(IsIconic(window));
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.right - rect.left, 100);  // not moved or sized
  DestroyWindow(window);
  DestroyWindow(other);
  // Once destroyed, the handle no longer names a window and RaiseWindow reports failure.
  EXPECT_FALSE(RaiseWindow(window));
}

}  // namespace
}  // namespace GAMELAUNCHER
