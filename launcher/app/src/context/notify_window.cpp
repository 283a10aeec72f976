#include "core/app/context/notify_window.h"

#include <utility>

namespace GAMELAUNCHER {

LauncherNotifyWnd::LauncherNotifyWnd() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kClassName;
  // A second context finds the class registered already; that failure does no harm.
  RegisterClassExW(&windowClass);
  notifyWnd_ = CreateWindowExW(0, kClassName, kWindowName, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  // Bound only now: messages sent during creation reach the default procedure.
  if (notifyWnd_) SetWindowLongPtrW(notifyWnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

LauncherNotifyWnd::~LauncherNotifyWnd() { DestroyNotifyWnd(); }

void LauncherNotifyWnd::DestroyNotifyWnd() {
  const HWND window = std::exchange(notifyWnd_, nullptr);
  if (!window || !IsWindow(window)) return;
  // Unbound first: nothing may reach this object while it goes.
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

bool LauncherNotifyWnd::HandleMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return false; }

LRESULT CALLBACK LauncherNotifyWnd::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* target = reinterpret_cast<LauncherNotifyWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!target) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_DESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  if (target->HandleMessage(message, wParam, lParam)) return 0;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace GAMELAUNCHER
