// The default window procedure.
#include "internal/user/message_delivery.h"
#include "internal/user/window_ref.h"
#include "internal/user/window_table.h"
#include "internal/user/window_text.h"
#include "win32/window.h"

using namespace win32_impl;

namespace {

LRESULT SystemCommand(HWND hwnd, WPARAM command) {
  // The low four bits are masked off, so a command with extra bits in them still matches its base
  // code. Unknown commands are ignored, and the result is always 0.
  switch (command & 0xFFF0) {
    case SC_CLOSE:
      SendMessageW(hwnd, WM_CLOSE, 0, 0);
      break;
    case SC_MINIMIZE:
      ShowWindow(hwnd, SW_MINIMIZE);
      break;
    case SC_MAXIMIZE:
      ShowWindow(hwnd, SW_MAXIMIZE);
      break;
    case SC_RESTORE:
      ShowWindow(hwnd, SW_RESTORE);
      break;
    default:
      break;
  }
  return 0;
}

// Icons are kept by the window's own process.
LRESULT Icon(HWND hwnd, UINT message, WPARAM which, LPARAM icon) {
  std::shared_ptr<Window> window = FindLocalWindow(hwnd);
  if (!window) return 0;
  WindowTable& table = WindowTable::Get();
  std::lock_guard<std::mutex> guard(table.lock);
  // ICON_BIG selects the big slot; any other value selects the small one.
  HICON& slot = which == ICON_BIG ? window->bigIcon : window->smallIcon;
  HICON previous = slot;
  if (message == WM_SETICON) {
    slot = reinterpret_cast<HICON>(icon);
  } else if (which == ICON_SMALL2 && !previous) {
    previous = window->bigIcon;
  }
  return reinterpret_cast<LRESULT>(previous);
}

}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      // Returning TRUE lets creation go on; the initial title is stored only when one is given.
      if (create && create->lpszName) StoreWindowTitle(hwnd, create->lpszName);
      return TRUE;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      return SystemCommand(hwnd, wParam);
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      // Null text stores an empty title.
      return StoreWindowTitle(hwnd, text ? text : L"") ? TRUE : FALSE;
    }
    case WM_GETTEXT: {
      std::wstring title;
      if (!ReadWindowTitle(hwnd, title)) return 0;
      // wParam is the size of the caller's buffer, and CopyText's result is the message's return
      // value.
      return CopyText(title, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    }
    case WM_GETTEXTLENGTH: {
      std::wstring title;
      return ReadWindowTitle(hwnd, title) ? static_cast<LRESULT>(title.size()) : 0;
    }
    case WM_SETICON:
    case WM_GETICON:
      return Icon(hwnd, message, wParam, lParam);
    default:
      return 0;
  }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null procedure yields 0 instead of a call.
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}
