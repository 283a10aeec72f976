#include "kit/plain_window.h"

namespace kit {
namespace {

constexpr wchar_t kClassName[] = L"KitPlainWindow";

}  // namespace

HWND CreatePlainWindow(DWORD style, int x, int y, int width, int height, HWND parent) {
  // Registered on each call: a test may have moved the stand-in's session since the last one, and
  // a class that already exists is fine.
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);
  return CreateWindowExW(0, kClassName, L"", style, x, y, width, height, parent, nullptr, nullptr, nullptr);
}

}  // namespace kit
