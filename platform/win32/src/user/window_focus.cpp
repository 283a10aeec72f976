// The foreground window, the focus and joined input states.
#include <set>
#include <vector>

#include "internal/user/message_delivery.h"
#include "internal/user/thread_queue.h"
#include "internal/user/window_ref.h"
#include "internal/user/window_table.h"
#include "win32/error.h"
#include "win32/window.h"

using namespace win32_impl;

namespace {

// Whether two threads share their input state: the same thread, or joined by a chain of
// attachments.
bool SameInput(const SessionState& state, DWORD first, DWORD second) {
  // A search over the attachment list that treats each attachment as two-way. reached stops cycles
  // from looping: if A is attached to B and B to C, then A and C share input.
  std::set<DWORD> reached{first};
  std::vector<DWORD> pending{first};
  while (!pending.empty()) {
    DWORD thread = pending.back();
    pending.pop_back();
    if (thread == second) return true;
    for (const InputAttachment& attachment : state.attachments) {
      DWORD other = 0;
      if (attachment.threadA == thread) other = attachment.threadB;
      if (attachment.threadB == thread) other = attachment.threadA;
      // A thread id of 0 is never followed.
      if (other && reached.insert(other).second) pending.push_back(other);
    }
  }
  return false;
}

// The focus window if the calling thread may see it.
HWND FocusOfCaller(const SessionState& state) {
  const WindowRecord* focus = state.Find(state.focus);
  // A focus the caller cannot see reads as null even though the session holds one.
  if (!focus || !IsLiveRecord(*focus) || !SameInput(state, CurrentThreadId(), focus->threadId)) return nullptr;
  return ToHandle(focus->handle);
}

void AnnounceFocus(HWND lost, HWND gained) {
  // No messages go out when the focus is unchanged. The window losing focus hears first and is
  // told which window gains it.
  if (lost == gained) return;
  if (lost) NotifyWindow(lost, WM_KILLFOCUS, reinterpret_cast<WPARAM>(gained), 0);
  if (gained) NotifyWindow(gained, WM_SETFOCUS, reinterpret_cast<WPARAM>(lost), 0);
}

bool ThreadIdentity(DWORD threadId, ProcessIdentity& process) {
  pid_t pid = ProcessOfThread(threadId);
  if (pid <= 0) return false;
  process = ProcessIdentity{pid, ProcessStartTime(pid)};
  // A start time of 0 counts as failure, so both pid and start time must be known.
  return process.startTime != 0;
}

// Attachments match in either order.
bool Joins(const InputAttachment& attachment, DWORD first, DWORD second) {
  return (attachment.threadA == first && attachment.threadB == second) ||
         (attachment.threadA == second && attachment.threadB == first);
}

}  // namespace

BOOL SetForegroundWindow(HWND hwnd) {
  WindowRef window;
  SessionState state;
  if (!ResolveWindow(hwnd, window, &state)) return FALSE;
  const WindowRecord* top = state.Find(window.record.handle);
  while (top && top->kind == WindowKind::kChild) top = state.Find(top->parent);
  if (!top || top->kind != WindowKind::kTopLevel) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::uint32_t handle = top->handle;
  std::uint32_t lost = 0;
  bool found = false;
  ChangeSession(window.folder, [&](SessionState& session) {
    // The window may have gone since it was resolved, so it is looked up again inside the change.
    if (!session.Find(handle)) return;
    found = true;
    lost = session.focus;
    session.foreground = handle;
    session.focus = handle;
    session.ToFront(handle);
  });
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Focus messages go out only after the session change has finished.
  AnnounceFocus(ToHandle(lost), ToHandle(handle));
  return TRUE;
}

HWND GetForegroundWindow() {
  SessionState state = ReadSession(WindowSessionFolder());
  const WindowRecord* foreground = state.Find(state.foreground);
  return foreground && IsLiveRecord(*foreground) ? ToHandle(foreground->handle) : nullptr;
}

HWND SetFocus(HWND hwnd) {
  std::string folder = WindowSessionFolder();
  if (hwnd) {
    WindowRef window;
    SessionState state;
    if (!ResolveWindow(hwnd, window, &state)) return nullptr;
    // The caller may focus only a window sharing its input state, and never a disabled one.
    if (!SameInput(state, CurrentThreadId(), window.record.threadId) || (window.record.style & WS_DISABLED)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    folder = window.folder;
  }
  HWND previous = nullptr;
  std::uint32_t lost = 0;
  ChangeSession(folder, [&](SessionState& state) {
    previous = FocusOfCaller(state);
    // With a null hwnd, nothing changes unless the caller can see the current focus.
    if (!hwnd && !previous) return;  // the focus is not the caller's to clear
    lost = state.focus;
    state.focus = ToNumber(hwnd);
  });
  // lost is the session's previous focus, which may belong to a window the caller could not see.
  AnnounceFocus(ToHandle(lost), hwnd);
  return previous;
}

HWND GetFocus() { return FocusOfCaller(ReadSession(WindowSessionFolder())); }

BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL doAttach) {
  // The attachment records each thread's process identity next to its id.
  InputAttachment attachment{attach, {}, attachTo, {}};
  if (attach == 0 || attachTo == 0 || attach == attachTo || !ThreadIdentity(attach, attachment.processA) ||
      !ThreadIdentity(attachTo, attachment.processB)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool done = false;
  ChangeSession(WindowSessionFolder(), [&](SessionState& state) {
    auto& all = state.attachments;
    for (auto it = all.begin(); it != all.end(); ++it) {
      if (!Joins(*it, attach, attachTo)) continue;
      // The loop returns right after erasing, so the invalidated iterator is never used. Attaching
      // a pair already joined succeeds without a second entry.
      if (!doAttach) all.erase(it);
      done = true;
      return;
    }
    if (doAttach) {
      all.push_back(attachment);
      done = true;
    }
  });
  // Detaching a pair that is not attached fails.
  if (!done) SetLastError(ERROR_INVALID_PARAMETER);
  return done ? TRUE : FALSE;
}
