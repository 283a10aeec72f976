// Creating and destroying windows.
#include <algorithm>
#include <functional>
#include <map>

#include "internal/user/message_delivery.h"
#include "internal/user/thread_queue.h"
#include "internal/user/window_listener.h"
#include "internal/user/window_ref.h"
#include "internal/user/window_table.h"
#include "win32/error.h"
#include "win32/window.h"

using namespace win32_impl;

namespace {

// CW_USEDEFAULT becomes 0.
int OrZero(int value) { return value == CW_USEDEFAULT ? 0 : value; }

bool IsLocalAlive(HWND hwnd) { return FindLocalWindow(hwnd) != nullptr; }

// The top-level window a child window is part of (the window itself when it is top-level).
std::uint32_t TopLevelOf(const SessionState& state, std::uint32_t handle) {
  const WindowRecord* record = state.Find(handle);
  while (record && record->kind == WindowKind::kChild) record = state.Find(record->parent);
  // 0 when the parent chain breaks.
  return record ? record->handle : 0;
}

// Takes the windows out of the table, drops what is queued for them and removes their records;
// records of windows they owned lose their owner.
void RemoveWindows(const std::string& folder, const std::vector<HWND>& handles) {
  // Windows leave the table under its lock; queues and session records are cleaned afterwards
  // without holding it.
  std::vector<std::shared_ptr<Window>> removed;
  {
    WindowTable& table = WindowTable::Get();
    std::lock_guard<std::mutex> guard(table.lock);
    for (HWND hwnd : handles) {
      auto found = table.windows.find(hwnd);
      if (found == table.windows.end()) continue;
      removed.push_back(found->second);
      table.windows.erase(found);
    }
  }
  for (const auto& window : removed) {
    // Each window's queued work is dropped from its own thread's queue, if that thread still has
    // one.
    if (std::shared_ptr<ThreadQueue> queue = FindQueue(window->threadId)) queue->ForgetWindow(window->handle);
  }
  ChangeSession(folder, [&](SessionState& state) {
    for (HWND hwnd : handles) state.Remove(ToNumber(hwnd));
    for (WindowRecord& record : state.windows) {
      for (HWND hwnd : handles) {
        // Owned windows are not destroyed here; they only lose their owner.
        if (record.owner == ToNumber(hwnd)) record.owner = 0;
      }
    }
  });
}

// The window and its children, parents before children.
std::vector<HWND> Family(const SessionState& state, std::uint32_t handle) {
  std::vector<HWND> family{ToHandle(handle)};
  // family grows while this loop runs, so it works breadth first and parents come before children.
  // For example, A with children B and C, where B has child D, gives A, B, C, D.
  for (size_t i = 0; i < family.size(); ++i) {
    for (const WindowRecord& record : state.windows) {
      if (record.kind == WindowKind::kChild && record.parent == ToNumber(family[i])) {
        family.push_back(ToHandle(record.handle));
      }
    }
  }
  return family;
}

bool IsOfCallingThread(HWND hwnd) {
  std::shared_ptr<Window> window = FindLocalWindow(hwnd);
  return window && window->threadId == CurrentThreadId();
}

bool CheckPlacement(HWND parent, DWORD style, HMENU menu, WindowKind& kind, std::uint32_t& parentNumber,
                    std::uint32_t& owner, std::string& folder) {
  folder = WindowSessionFolder();
  // A message-only window has no parent or owner and lives in the default session folder.
  if (parent == HWND_MESSAGE) {
    kind = WindowKind::kMessageOnly;
    return true;
  }
  if ((style & WS_CHILD) != 0) {
    if (!parent) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return false;
    }
    WindowRef parentWindow;
    if (!ResolveWindow(parent, parentWindow)) return false;
    kind = WindowKind::kChild;
    parentNumber = ToNumber(parent);
    // A child lives in its parent's session folder.
    folder = parentWindow.folder;
    return true;
  }
  kind = WindowKind::kTopLevel;
  if (menu) {
    // Only a child may pass a menu, which then serves as its id.
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return false;
  }
  if (parent) {
    WindowRef ownerWindow;
    SessionState state;
    if (!ResolveWindow(parent, ownerWindow, &state)) return false;
    // A top-level window's parent argument makes the parent's top-level window its owner.
    owner = TopLevelOf(state, ToNumber(parent));
    folder = ownerWindow.folder;
  }
  return true;
}

}  // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  std::shared_ptr<const WindowClass> windowClass = FindWindowClass(className, instance);
  if (!windowClass) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  WindowKind kind = WindowKind::kTopLevel;
  std::uint32_t parentNumber = 0;
  std::uint32_t owner = 0;
  std::string folder;
  if (!CheckPlacement(parent, style, menu, kind, parentNumber, owner, folder)) return nullptr;
  if (kind == WindowKind::kMessageOnly) style &= ~WS_VISIBLE;
  x = OrZero(x);
  y = OrZero(y);
  width = std::max(OrZero(width), 0);
  // Negative sizes become 0.
  height = std::max(OrZero(height), 0);

  ListenInSessionFolder(folder);  // without it, only this process reaches the window
  // The creating thread gets a queue before the window exists, so messages for it have somewhere
  // to go.
  CurrentQueue();

  WindowRecord record;
  record.process = CurrentProcessIdentity();
  record.threadId = CurrentThreadId();
  record.kind = kind;
  record.parent = parentNumber;
  record.owner = owner;
  record.style = style & ~WS_VISIBLE;  // shown once created
  record.exStyle = exStyle;
  record.rect = RECT{x, y, x + width, y + height};
  record.className = windowClass->name;

  auto window = std::make_shared<Window>();
  window->threadId = record.threadId;
  window->folder = folder;
  window->kind = kind;
  window->windowClass = windowClass;
  window->proc = windowClass->proc;
  window->instance = instance;
  window->id = kind == WindowKind::kChild ? reinterpret_cast<LONG_PTR>(menu) : 0;
  window->extra.assign(static_cast<size_t>(windowClass->windowExtra), 0);
  WindowTable& table = WindowTable::Get();
  bool added = ChangeSession(folder, [&](SessionState& state) {
    // A candidate handle is refused while a window of that handle is still in this process's
    // table.
    record.handle = state.NewHandle([](std::uint32_t candidate) { return IsLocalAlive(ToHandle(candidate)); });
    state.Insert(record);
    // In the table before the session shows the window to others, so that a message sent as soon
    // as another process finds it is not refused as one to a window that does not exist.
    window->handle = ToHandle(record.handle);
    std::lock_guard<std::mutex> guard(table.lock);
    table.windows[window->handle] = window;
  });
  HWND hwnd = window->handle;
  if (!added) {
    // A handle may already be in the table when the session change as a whole fails, so the entry
    // is taken out again.
    if (hwnd) {
      std::lock_guard<std::mutex> guard(table.lock);
      table.windows.erase(hwnd);
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }

  // x, y, width and height already have CW_USEDEFAULT replaced.
  CREATESTRUCTW create{param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                       windowName, className, exStyle};
  // A WM_NCCREATE result of 0 aborts creation: the window gets WM_NCDESTROY and is removed without
  // WM_DESTROY, unless the window procedure already destroyed it.
  if (!CallLocalWindow(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    if (IsLocalAlive(hwnd)) {
      CallLocalWindow(hwnd, WM_NCDESTROY, 0, 0);
      RemoveWindows(folder, {hwnd});
    }
    return nullptr;
  }
  // Each of these checks catches a window procedure that destroyed the window during the message.
  if (!IsLocalAlive(hwnd)) return nullptr;
  // A WM_CREATE result of -1 leads to a full DestroyWindow with WM_DESTROY.
  if (CallLocalWindow(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsLocalAlive(hwnd)) return nullptr;
  // MAKELPARAM packs each value into 16 bits, for example width 640 and height 480.
  CallLocalWindow(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
  CallLocalWindow(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
  // The record was stored hidden, so a window asked to be visible is shown only now, through
  // ShowWindow.
  if ((style & WS_VISIBLE) != 0) ShowWindow(hwnd, SW_SHOW);
  return IsLocalAlive(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  std::shared_ptr<Window> window = FindLocalWindow(hwnd);
  // Only the creating thread may destroy a window. A window of another thread gets
  // ERROR_ACCESS_DENIED; a handle that resolves nowhere returns FALSE without setting an error
  // here.
  if (!window || window->threadId != CurrentThreadId()) {
    WindowRef other;
    if (window || ResolveWindow(hwnd, other)) SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  {
    WindowTable& table = WindowTable::Get();
    std::lock_guard<std::mutex> guard(table.lock);
    // A nested call, for example from a WM_DESTROY handler, returns TRUE without starting again.
    if (window->destroying) return TRUE;
    window->destroying = true;
  }

  // Owned windows of this thread go first.
  SessionState state = ReadSession(window->folder);
  for (const WindowRecord& record : state.windows) {
    // The snapshot lists owned windows; those of other threads stay, and RemoveWindows clears
    // their owner.
    if (record.owner == ToNumber(hwnd) && IsOfCallingThread(ToHandle(record.handle))) {
      DestroyWindow(ToHandle(record.handle));
    }
  }

  WindowRef self;
  if (ResolveWindow(hwnd, self, &state)) {
    // The window is hidden before any destroy message goes out.
    ChangeWindow(self, [](SessionState&, WindowRecord& record) { record.style &= ~WS_VISIBLE; });
  }
  std::vector<HWND> family = Family(state, ToNumber(hwnd));
  std::vector<HWND> ours;  // the ones this thread handles; children of other threads just go
  {
    WindowTable& table = WindowTable::Get();
    std::lock_guard<std::mutex> guard(table.lock);
    for (HWND member : family) {
      auto found = table.windows.find(member);
      if (found == table.windows.end()) continue;
      // Every family member in the table is marked destroying, but only those of this window's
      // thread get messages.
      found->second->destroying = true;
      if (found->second->threadId == window->threadId) ours.push_back(member);
    }
  }
  // WM_DESTROY reaches parents before children, and WM_NCDESTROY reaches children before parents.
  for (HWND member : ours) CallLocalWindow(member, WM_DESTROY, 0, 0);
  for (auto member = ours.rbegin(); member != ours.rend(); ++member) CallLocalWindow(*member, WM_NCDESTROY, 0, 0);
  // The records of the whole family go, children of other threads included.
  RemoveWindows(window->folder, family);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  if (IsLocalAlive(hwnd)) return TRUE;
  // The caller's last error is put back, so a failed lookup leaves it unchanged.
  DWORD error = GetLastError();
  WindowRef window;
  BOOL exists = ResolveWindow(hwnd, window) ? TRUE : FALSE;
  SetLastError(error);
  return exists;
}
