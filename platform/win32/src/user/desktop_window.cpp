/*
 * Describes the desktop window as a visible top-level popup covering the first display monitor,
 * with the fixed handle GetDesktopWindow turns into an HWND.
 */
#include "win32/desktop_window.h"

#include "internal/user/desktop_window.h"
#include "internal/user/display_layout.h"
#include "internal/user/window_table.h"
#include "win32/window.h"

namespace win32_impl {

WindowRecord DesktopWindowRecord() {
  WindowRecord record;
  record.handle = kDesktopWindowHandle;
  record.kind = WindowKind::kTopLevel;
  record.style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  // DisplayMonitors must return at least one monitor here, since front() is taken unchecked.
  record.rect = DisplayMonitors().front().bounds;
  record.className = L"#32769";
  return record;
}

}  // namespace win32_impl

HWND GetDesktopWindow() { return win32_impl::ToHandle(win32_impl::kDesktopWindowHandle); }
