// Window longs, extra bytes and properties.
#include <cstring>
#include <string>

#include "internal/text/utf.h"
#include "internal/user/window_ref.h"
#include "internal/user/window_table.h"
#include "win32/error.h"
#include "win32/window.h"

using namespace win32_impl;

namespace {

// A window of this process; otherwise the error for a window of another process (or none).
std::shared_ptr<Window> OwnWindow(HWND hwnd) {
  // Only windows registered in this process's local table qualify; a handle that resolves in the
  // session but not locally belongs to another process.
  std::shared_ptr<Window> window = FindLocalWindow(hwnd);
  if (!window) {
    WindowRef other;
    // When ResolveWindow fails it has already set ERROR_INVALID_WINDOW_HANDLE, so a null return
    // carries the right error in both cases.
    if (ResolveWindow(hwnd, other)) SetLastError(ERROR_ACCESS_DENIED);
  }
  return window;
}

// The range must fit whole inside the extra bytes. With 16 extra bytes, an 8-byte value fits at
// index 8 (8 + 8 = 16) but not at index 12 (20 > 16).
bool ExtraFits(const Window& window, int index, size_t size) {
  return index >= 0 && static_cast<size_t>(index) + size <= window.extra.size();
}

// memcpy makes any byte offset usable, aligned or not; the table lock keeps another thread from
// seeing half of a concurrent write.
template <typename T>
bool ReadExtra(const std::shared_ptr<Window>& window, int index, T& value) {
  WindowTable& table = WindowTable::Get();
  std::lock_guard<std::mutex> guard(table.lock);
  if (!ExtraFits(*window, index, sizeof value)) return false;
  std::memcpy(&value, window->extra.data() + index, sizeof value);
  return true;
}

// On success, value comes back holding the bytes it replaced, so callers can return the previous
// value directly.
template <typename T>
bool SwapExtra(const std::shared_ptr<Window>& window, int index, T& value) {
  WindowTable& table = WindowTable::Get();
  std::lock_guard<std::mutex> guard(table.lock);
  if (!ExtraFits(*window, index, sizeof value)) return false;
  T previous;
  std::memcpy(&previous, window->extra.data() + index, sizeof previous);
  std::memcpy(window->extra.data() + index, &value, sizeof value);
  value = previous;
  return true;
}

// The longs kept in the session: styles and owner or parent.
bool IsSharedIndex(int index) { return index == GWL_STYLE || index == GWL_EXSTYLE || index == GWLP_HWNDPARENT; }

// Reads the session record, not the local Window, so styles and owner can be read for windows of
// any process in the session.
LONG_PTR GetShared(HWND hwnd, int index) {
  WindowRef window;
  if (!ResolveWindow(hwnd, window)) return 0;
  const WindowRecord& record = window.record;
  if (index == GWL_STYLE) return static_cast<LONG_PTR>(record.style);
  if (index == GWL_EXSTYLE) return static_cast<LONG_PTR>(record.exStyle);
  // For GWLP_HWNDPARENT, a child reports its parent and any other kind reports its owner.
  return static_cast<LONG_PTR>(record.kind == WindowKind::kChild ? record.parent : record.owner);
}

LONG_PTR SetShared(HWND hwnd, int index, LONG_PTR value) {
  WindowRef window;
  if (!ResolveWindow(hwnd, window)) return 0;
  // Only top-level windows can take an owner, and a nonzero owner must name an existing window.
  if (index == GWLP_HWNDPARENT) {
    if (window.record.kind != WindowKind::kTopLevel) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    HWND owner = reinterpret_cast<HWND>(value);
    if (owner && !IsWindow(owner)) return 0;
  }
  WindowRecord before;
  bool changed = ChangeWindow(
      window,
      [&](SessionState&, WindowRecord& record) {
        // Values are kept as 32-bit handle numbers and bit sets, so the upper bits of a wider
        // LONG_PTR are dropped.
        auto bits = static_cast<std::uint32_t>(value);
        if (index == GWL_STYLE) {
          record.style = bits;
        } else if (index == GWL_EXSTYLE) {
          // The topmost band is changed through SetWindowPos only.
          record.exStyle = (bits & ~WS_EX_TOPMOST) | (record.exStyle & WS_EX_TOPMOST);
        } else {
          // Only GWLP_HWNDPARENT reaches this branch, since callers pass only shared indices.
          record.owner = bits;
        }
      },
      &before);
  // ChangeWindow sets ERROR_INVALID_WINDOW_HANDLE when the record is gone or the write fails; the
  // old value comes from the copy taken before the edit.
  if (!changed) return 0;
  if (index == GWL_STYLE) return static_cast<LONG_PTR>(before.style);
  if (index == GWL_EXSTYLE) return static_cast<LONG_PTR>(before.exStyle);
  return static_cast<LONG_PTR>(before.owner);
}

std::wstring PropertyKey(LPCWSTR name) {
  // Atoms and strings share one map: atom 5 becomes "#5", and string names are case-folded so
  // "Foo" and "FOO" name one property.
  if (IsAtomArgument(name)) return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
  return FoldCase(name);
}

bool ValidPropertyName(LPCWSTR name) {
  if (name) return true;
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

}  // namespace

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  // Shared indices are checked before OwnWindow, so reading styles works on other processes'
  // windows, while the remaining indices need a window of this process.
  if (IsSharedIndex(index)) return GetShared(hwnd, index);
  std::shared_ptr<Window> window = OwnWindow(hwnd);
  if (!window) return 0;
  // A non-negative index reads the extra bytes; if it does not fit, the result stays 0 with
  // ERROR_INVALID_INDEX.
  if (index >= 0) {
    LONG_PTR value = 0;
    if (!ReadExtra(window, index, value)) SetLastError(ERROR_INVALID_INDEX);
    return value;
  }
  WindowTable& table = WindowTable::Get();
  std::lock_guard<std::mutex> guard(table.lock);
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_ID:
      return window->id;
    case GWLP_USERDATA:
      return window->userData;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  // OwnWindow comes first even for shared indices, so only this process's own windows can be
  // changed.
  std::shared_ptr<Window> window = OwnWindow(hwnd);
  if (!window) return 0;
  if (IsSharedIndex(index)) return SetShared(hwnd, index, value);
  if (index >= 0) {
    if (!SwapExtra(window, index, value)) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    // SwapExtra has replaced value with the bytes that were there before.
    return value;
  }
  WindowTable& table = WindowTable::Get();
  std::lock_guard<std::mutex> guard(table.lock);
  LONG_PTR previous = 0;
  switch (index) {
    case GWLP_WNDPROC:
      // A null procedure would leave the window with nothing to call, so it is refused and the old
      // one is kept.
      if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      previous = reinterpret_cast<LONG_PTR>(window->proc);
      window->proc = reinterpret_cast<WNDPROC>(value);
      return previous;
    case GWLP_HINSTANCE:
      previous = reinterpret_cast<LONG_PTR>(window->instance);
      window->instance = reinterpret_cast<HINSTANCE>(value);
      return previous;
    case GWLP_ID:
      previous = window->id;
      window->id = value;
      return previous;
    case GWLP_USERDATA:
      previous = window->userData;
      window->userData = value;
      return previous;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

namespace {

bool IsPointerIndex(int index) { return index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT; }

}  // namespace

LONG GetWindowLongW(HWND hwnd, int index) {
  // These indices hold pointer-sized values that a LONG cannot carry, so the narrow calls refuse
  // them.
  if (IsPointerIndex(index)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  // Negative indices go through the pointer-sized call and are truncated to LONG.
  if (index < 0) return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
  std::shared_ptr<Window> window = OwnWindow(hwnd);
  LONG value = 0;
  // Only sizeof(LONG) bytes are read, so an index too close to the end for LONG_PTR can still fit
  // here. If the window is missing, OwnWindow has already set the error.
  if (window && !ReadExtra(window, index, value)) SetLastError(ERROR_INVALID_INDEX);
  return value;
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  if (IsPointerIndex(index)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  if (index < 0) return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
  std::shared_ptr<Window> window = OwnWindow(hwnd);
  if (!window) return 0;
  if (!SwapExtra(window, index, value)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return value;
}

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data) {
  if (!ValidPropertyName(name)) return FALSE;
  std::shared_ptr<Window> window = OwnWindow(hwnd);
  if (!window) return FALSE;
  WindowTable& table = WindowTable::Get();
  std::lock_guard<std::mutex> guard(table.lock);
  // Setting an existing name overwrites it; a null data handle is stored like any other value.
  window->properties[PropertyKey(name)] = data;
  return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
  if (!ValidPropertyName(name)) return nullptr;
  std::shared_ptr<Window> window = OwnWindow(hwnd);
  if (!window) return nullptr;
  WindowTable& table = WindowTable::Get();
  std::lock_guard<std::mutex> guard(table.lock);
  // A missing name and a name stored with null data both return nullptr.
  auto found = window->properties.find(PropertyKey(name));
  return found == window->properties.end() ? nullptr : found->second;
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
  if (!ValidPropertyName(name)) return nullptr;
  std::shared_ptr<Window> window = OwnWindow(hwnd);
  if (!window) return nullptr;
  WindowTable& table = WindowTable::Get();
  std::lock_guard<std::mutex> guard(table.lock);
  auto found = window->properties.find(PropertyKey(name));
  if (found == window->properties.end()) return nullptr;
  HANDLE data = found->second;
  window->properties.erase(found);
  return data;
}
