/*
 * Registers a window class whose procedure turns WM_DESTROY into WM_QUIT, creates one window of it
 * without WS_VISIBLE, and pumps this thread's messages until that quit message arrives.
 */
#include "watcher_window.h"

namespace crash_watcher {
namespace {

constexpr wchar_t kClassName[] = L"CrashWatcherWindow";

// PostQuitMessage makes GetMessageW return 0, which is the only way the loop in RunMessageLoop
// ends normally.
LRESULT CALLBACK WatcherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND CreateWatcherWindow() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WatcherProc;
  windowClass.lpszClassName = kClassName;
  if (!RegisterClassExW(&windowClass)) return nullptr;
  return CreateWindowExW(0, kClassName, L"crash_watcher", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                         nullptr, nullptr, nullptr, nullptr);
}

void RunMessageLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace crash_watcher
