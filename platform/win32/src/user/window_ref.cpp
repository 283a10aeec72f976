/*
 * Turns a window handle into a WindowRef holding a copy of that window's session record. The
 * desktop handle gets a built-in record. Any other handle is looked up in the session folder of
 * its local window if this process owns one, else in the current session folder.
 * ResolveForDelivery skips the session read for local windows and fills only the fields needed to
 * route a message. ChangeWindow edits one record inside a session change and can report copies of
 * the record before and after the edit.
 */
#include "internal/user/window_ref.h"

#include "internal/user/desktop_window.h"
#include "internal/user/thread_queue.h"
#include "internal/user/window_table.h"
#include "win32/desktop_window.h"
#include "win32/error.h"

namespace win32_impl {

// Only a window of this process whose record names the calling thread counts as on it.
bool WindowRef::OnCallingThread() const { return local && record.threadId == CurrentThreadId(); }

bool ResolveWindow(HWND hwnd, WindowRef& out, SessionState* state) {
  if (hwnd == GetDesktopWindow()) {
    out.hwnd = hwnd;
    out.folder = WindowSessionFolder();
    out.record = DesktopWindowRecord();
    out.local = false;
    if (state) *state = ReadSession(out.folder);
    return true;
  }
  if (IsHandleNumber(hwnd)) {
    std::shared_ptr<Window> local = FindLocalWindow(hwnd);
    std::string folder = local ? local->folder : WindowSessionFolder();
    SessionState read = ReadSession(folder);
    const WindowRecord* record = read.Find(ToNumber(hwnd));
    // Records of other processes are accepted as read; a record of this process counts only while
    // its local Window still exists.
    if (record && (local || IsLiveRecord(*record))) {
      out.hwnd = hwnd;
      out.folder = std::move(folder);
      out.record = *record;
      out.local = local != nullptr;
      if (state) *state = std::move(read);
      return true;
    }
  }
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

// For local windows, only handle, process and thread are filled; the rest of the record stays
// default, so callers must not read styles or relations from it.
bool ResolveForDelivery(HWND hwnd, WindowRef& out) {
  if (std::shared_ptr<Window> local = FindLocalWindow(hwnd)) {
    out.hwnd = hwnd;
    out.folder = local->folder;
    out.record = WindowRecord{};
    out.record.handle = ToNumber(hwnd);
    out.record.process = CurrentProcessIdentity();
    out.record.threadId = local->threadId;
    out.local = true;
    return true;
  }
  return ResolveWindow(hwnd, out);
}

bool IsLiveRecord(const WindowRecord& record) {
  return !(record.process == CurrentProcessIdentity()) || FindLocalWindow(ToHandle(record.handle)) != nullptr;
}

bool ChangeWindow(const WindowRef& window, const std::function<void(SessionState& state, WindowRecord& record)>& change,
                  WindowRecord* before, WindowRecord* after) {
  std::uint32_t handle = ToNumber(window.hwnd);
  bool found = false;
  bool written = ChangeSession(window.folder, [&](SessionState& state) {
    WindowRecord* record = state.Find(handle);
    if (!record) return;
    found = true;
    if (before) *before = *record;
    change(state, *record);
    // The record is looked up again because the change receives the whole state and may add or
    // remove records.
    if (after) *after = *state.Find(handle);
  });
  // Success needs both a record to edit and a session write that went through.
  if (found && written) return true;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

}  // namespace win32_impl
