// Finding windows and their relations.
#include <algorithm>
#include <vector>

#include "internal/text/utf.h"
#include "internal/user/window_ref.h"
#include "internal/user/window_table.h"
#include "win32/error.h"
#include "win32/window.h"

using namespace win32_impl;

namespace {

// The records on the same level as the window (top-level, message-only, or children of one
// parent), front to back.
std::vector<const WindowRecord*> Level(const SessionState& state, WindowKind kind, std::uint32_t parent) {
  std::vector<const WindowRecord*> level;
  for (const WindowRecord& record : state.windows) {
    // Children are matched by parent number as well; IsLiveRecord drops records of this process
    // whose local window no longer exists. Order follows state.windows.
    if (record.kind == kind && (kind != WindowKind::kChild || record.parent == parent) && IsLiveRecord(record)) {
      level.push_back(&record);
    }
  }
  return level;
}

HWND HandleOf(const WindowRecord* record) { return record ? ToHandle(record->handle) : nullptr; }

auto IsHandle(std::uint32_t handle) {
  return [handle](const WindowRecord* record) { return record->handle == handle; };
}

}  // namespace

HWND GetParent(HWND hwnd) {
  WindowRef window;
  if (!ResolveWindow(hwnd, window)) return nullptr;
  const WindowRecord& record = window.record;
  if (record.kind == WindowKind::kChild) return ToHandle(record.parent);
  // A top-level window reports its owner as its parent only when it has WS_POPUP and an owner.
  if (record.kind == WindowKind::kTopLevel && (record.style & WS_POPUP) && record.owner) return ToHandle(record.owner);
  return nullptr;
}

HWND GetWindow(HWND hwnd, UINT command) {
  WindowRef window;
  SessionState state;
  if (!ResolveWindow(hwnd, window, &state)) return nullptr;
  const WindowRecord& record = window.record;
  if (command == GW_OWNER) {
    return record.kind == WindowKind::kTopLevel && record.owner ? ToHandle(record.owner) : nullptr;
  }
  if (command == GW_CHILD) {
    auto children = Level(state, WindowKind::kChild, record.handle);
    // The first live child in session order.
    return children.empty() ? nullptr : HandleOf(children.front());
  }
  // Command values above GW_CHILD are not handled.
  if (command > GW_CHILD) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto level = Level(state, record.kind, record.parent);
  if (level.empty()) return nullptr;
  // Sibling commands work on the window's own level. With level [A, B, C] and self B, GW_HWNDNEXT
  // gives C and GW_HWNDPREV gives A; from C, GW_HWNDNEXT gives null.
  auto self = std::find_if(level.begin(), level.end(), IsHandle(record.handle));
  switch (command) {
    case GW_HWNDFIRST:
      return HandleOf(level.front());
    case GW_HWNDLAST:
      return HandleOf(level.back());
    case GW_HWNDNEXT:
      return self + 1 < level.end() ? HandleOf(*(self + 1)) : nullptr;
    default:  // GW_HWNDPREV
      // self may equal end() when the window is not on the live level, so both bounds are checked.
      return self > level.begin() && self < level.end() ? HandleOf(*(self - 1)) : nullptr;
  }
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  WindowRef window;
  if (!ResolveWindow(hwnd, window)) return 0;
  // processId is optional; on failure the result is 0 and *processId is left unchanged.
  if (processId) *processId = static_cast<DWORD>(window.record.process.pid);
  return window.record.threadId;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
  if (!callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SessionState state = ReadSession(WindowSessionFolder());
  std::vector<HWND> windows;
  // Handles are gathered before any callback runs, so windows created or destroyed by a callback
  // do not change this walk.
  for (const WindowRecord* record : Level(state, WindowKind::kTopLevel, 0)) windows.push_back(HandleOf(record));
  for (HWND hwnd : windows) {
    // A callback that returns FALSE stops the walk, and EnumWindows then returns FALSE too.
    if (!callback(hwnd, lParam)) return FALSE;
  }
  return TRUE;
}

HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName) {
  SessionState state;
  WindowKind kind = WindowKind::kTopLevel;
  std::uint32_t parentNumber = 0;
  // HWND_MESSAGE searches message-only windows, another parent searches its children using the
  // state read while resolving it, and null searches top-level windows.
  if (parent == HWND_MESSAGE) {
    kind = WindowKind::kMessageOnly;
    state = ReadSession(WindowSessionFolder());
  } else if (parent) {
    WindowRef parentWindow;
    if (!ResolveWindow(parent, parentWindow, &state)) return nullptr;
    kind = WindowKind::kChild;
    parentNumber = ToNumber(parent);
  } else {
    state = ReadSession(WindowSessionFolder());
  }
  std::wstring wantedClass = className ? ClassArgumentName(className) : std::wstring();
  // A class argument that maps to no registered name can match nothing.
  if (className && wantedClass.empty()) return nullptr;  // an atom nobody registered
  std::wstring wantedTitle = windowName ? FoldCase(windowName) : std::wstring();

  auto level = Level(state, kind, parentNumber);
  auto from = level.begin();
  if (childAfter) {
    from = std::find_if(level.begin(), level.end(), IsHandle(ToNumber(childAfter)));
    // childAfter must be on the searched level; the search then starts just after it.
    if (from == level.end()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    ++from;
  }
  for (auto it = from; it != level.end(); ++it) {
    const WindowRecord& record = **it;
    // Both comparisons are case-folded, and a null class or name matches any value.
    if (className && FoldCase(record.className) != wantedClass) continue;
    if (windowName && FoldCase(record.title) != wantedTitle) continue;
    return ToHandle(record.handle);
  }
  return nullptr;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  return FindWindowExW(nullptr, nullptr, className, windowName);
}
