// Visibility, minimised and enabled state, position and z-order.
#include <algorithm>

#include "internal/user/message_delivery.h"
#include "internal/user/window_ref.h"
#include "internal/user/window_table.h"
#include "win32/error.h"
#include "win32/window.h"

using namespace win32_impl;

namespace {

// Both size-state bits; ShownStyle clears them, and Announce compares them to decide whether
// WM_SIZE is sent.
constexpr DWORD kSizeState = WS_MINIMIZE | WS_MAXIMIZE;

LONG Width(const RECT& rect) { return rect.right - rect.left; }
LONG Height(const RECT& rect) { return rect.bottom - rect.top; }

// If both bits are set, minimised wins.
WPARAM SizeKind(DWORD style) {
  if (style & WS_MINIMIZE) return SIZE_MINIMIZED;
  if (style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

// Maps a show command to new style bits, changing only WS_VISIBLE and the size bits. Example:
// SW_RESTORE on WS_VISIBLE|WS_MINIMIZE leaves only WS_VISIBLE of those. ShowWindow has already
// limited command to the SW_HIDE..SW_FORCEMINIMIZE range.
DWORD ShownStyle(DWORD style, int command) {
  switch (command) {
    case SW_HIDE:
      return style & ~WS_VISIBLE;
    case SW_SHOWNORMAL:
    case SW_SHOWNOACTIVATE:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      return (style | WS_VISIBLE) & ~kSizeState;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      return (style | WS_VISIBLE | WS_MINIMIZE) & ~WS_MAXIMIZE;
    case SW_SHOWMAXIMIZED:
      return (style | WS_VISIBLE | WS_MAXIMIZE) & ~WS_MINIMIZE;
    default:  // SW_SHOW, SW_SHOWNA
      return style | WS_VISIBLE;
  }
}

// Tells the window what changed between the two states of its record.
void Announce(const WindowRef& window, const WindowRecord& before, const WindowRecord& after) {
  // Called after the session change is written, with copies of the record. It sends WM_SHOWWINDOW,
  // WM_MOVE and WM_SIZE in that order, and each only when its part changed.
  bool wasVisible = (before.style & WS_VISIBLE) != 0;
  bool visible = (after.style & WS_VISIBLE) != 0;
  if (wasVisible != visible) NotifyWindow(window, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
  if (before.rect.left != after.rect.left || before.rect.top != after.rect.top) {
    // MAKELPARAM keeps the low 16 bits of each coordinate.
    NotifyWindow(window, WM_MOVE, 0, MAKELPARAM(after.rect.left, after.rect.top));
  }
  // Minimising or maximising without a change of rect still sends WM_SIZE, because the size state
  // is compared too.
  if (Width(before.rect) != Width(after.rect) || Height(before.rect) != Height(after.rect) ||
      (before.style & kSizeState) != (after.style & kSizeState)) {
    NotifyWindow(window, WM_SIZE, SizeKind(after.style), MAKELPARAM(Width(after.rect), Height(after.rect)));
  }
}

bool IsSpecialInsertAfter(HWND insertAfter) {
  return insertAfter == HWND_TOP || insertAfter == HWND_BOTTOM || insertAfter == HWND_TOPMOST ||
         insertAfter == HWND_NOTOPMOST;
}

// Only top-level windows are reordered. Child and message-only windows, unknown anchors and
// anchors that are not top-level leave the order unchanged.
void Reorder(SessionState& state, std::uint32_t handle, HWND insertAfter) {
  const WindowRecord* record = state.Find(handle);
  if (!record || record->kind != WindowKind::kTopLevel) return;
  if (insertAfter == HWND_TOP) {
    state.ToFront(handle);
  } else if (insertAfter == HWND_BOTTOM) {
    state.ToBack(handle);
  } else if (insertAfter == HWND_TOPMOST) {
    state.SetTopmost(handle, true);
  } else if (insertAfter == HWND_NOTOPMOST) {
    // HWND_NOTOPMOST on a window that is not topmost neither changes nor moves it.
    if (record->InTopmostBand()) state.SetTopmost(handle, false);
  } else {
    const WindowRecord* anchor = state.Find(ToNumber(insertAfter));
    if (anchor && anchor->kind == WindowKind::kTopLevel) state.PlaceBehind(handle, anchor->handle);
  }
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int command) {
  // Commands outside the range fail with ERROR_INVALID_PARAMETER before the handle is resolved.
  if (command < SW_HIDE || command > SW_FORCEMINIMIZE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  WindowRef window;
  if (!ResolveWindow(hwnd, window)) return FALSE;
  // Fails for message-only windows without setting a last error.
  if (window.record.kind == WindowKind::kMessageOnly) return FALSE;  // never shown
  WindowRecord before;
  WindowRecord after;
  if (!ChangeWindow(
          window,
          [&](SessionState& state, WindowRecord& record) {
            record.style = ShownStyle(record.style, command);
            // Hiding the focused window clears the session's focus.
            if (!(record.style & WS_VISIBLE) && state.focus == record.handle) state.focus = 0;
          },
          &before, &after)) {
    return FALSE;
  }
  Announce(window, before, after);
  // Returns whether the window was visible before the call, not whether it is visible now.
  return (before.style & WS_VISIBLE) ? TRUE : FALSE;
}

// A child is visible only if it and each of its parents, up to the first window that is not a
// child, has WS_VISIBLE set. A parent missing from the session makes the result FALSE.
BOOL IsWindowVisible(HWND hwnd) {
  WindowRef window;
  SessionState state;
  if (!ResolveWindow(hwnd, window, &state)) return FALSE;
  const WindowRecord* record = &window.record;  // the desktop's is in no session
  while (record) {
    if (record->kind == WindowKind::kMessageOnly || !(record->style & WS_VISIBLE)) return FALSE;
    if (record->kind != WindowKind::kChild) return TRUE;
    record = state.Find(record->parent);
  }
  return FALSE;
}

BOOL IsIconic(HWND hwnd) {
  WindowRef window;
  // The && is evaluated first, so the ?: tests the resolved window's WS_MINIMIZE bit.
  return ResolveWindow(hwnd, window) && (window.record.style & WS_MINIMIZE) ? TRUE : FALSE;
}

// Disabling the focused window clears focus. WM_ENABLE is sent only when the disabled bit really
// changed, and the result is whether the window was disabled before the call.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowRef window;
  WindowRecord before;
  WindowRecord after;
  if (!ResolveWindow(hwnd, window) || !ChangeWindow(
                                          window,
                                          [&](SessionState& state, WindowRecord& record) {
                                            if (enable) {
                                              record.style &= ~WS_DISABLED;
                                            } else {
                                              record.style |= WS_DISABLED;
                                              if (state.focus == record.handle) state.focus = 0;
                                            }
                                          },
                                          &before, &after)) {
    return FALSE;
  }
  bool wasDisabled = (before.style & WS_DISABLED) != 0;
  if (wasDisabled != ((after.style & WS_DISABLED) != 0)) NotifyWindow(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  WindowRef window;
  return ResolveWindow(hwnd, window) && !(window.record.style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WindowRef window;
  if (!ResolveWindow(hwnd, window)) return FALSE;
  // insertAfter is checked only when the z-order is to change.
  if (!(flags & SWP_NOZORDER) && !IsSpecialInsertAfter(insertAfter) && !IsWindow(insertAfter)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  WindowRecord before;
  WindowRecord after;
  bool changed = ChangeWindow(
      window,
      [&](SessionState& state, WindowRecord& record) {
        RECT& rect = record.rect;
        // A move keeps the current width and height.
        if (!(flags & SWP_NOMOVE)) rect = RECT{x, y, x + Width(rect), y + Height(rect)};
        if (!(flags & SWP_NOSIZE)) {
          // Negative sizes clamp to zero; for example a width of -5 gives right equal to left.
          rect.right = rect.left + std::max(width, 0);
          rect.bottom = rect.top + std::max(height, 0);
        }
        // Message-only windows are never made visible.
        if ((flags & SWP_SHOWWINDOW) && record.kind != WindowKind::kMessageOnly) record.style |= WS_VISIBLE;
        if (flags & SWP_HIDEWINDOW) {
          record.style &= ~WS_VISIBLE;
          if (state.focus == record.handle) state.focus = 0;
        }
        if (!(flags & SWP_NOZORDER)) Reorder(state, record.handle, insertAfter);  // last: moves the record
      },
      &before, &after);
  if (!changed) return FALSE;
  Announce(window, before, after);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL /*repaint: nothing is drawn*/) {
  // Passing SWP_NOZORDER means the null insertAfter is never looked at.
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Keeps position and size and only brings the window to the top of the z-order.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  WindowRef window;
  if (!ResolveWindow(hwnd, window)) return FALSE;
  *rect = window.record.rect;
  return TRUE;
}

// The client rect is the whole window rect moved to the origin; no frame is subtracted.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  RECT window{};
  if (!GetWindowRect(hwnd, &window)) return FALSE;
  *rect = RECT{0, 0, Width(window), Height(window)};
  return TRUE;
}
