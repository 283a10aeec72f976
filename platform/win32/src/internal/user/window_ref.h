// A window of the session as this process sees it: where its record lives and what it says.
#pragma once

#include <functional>
#include <string>

#include "internal/user/window_session.h"
#include "win32/types.h"

namespace win32_impl {

struct WindowRef {
  HWND hwnd = nullptr;
  std::string folder;
  WindowRecord record;  // only process and threadId are filled by ResolveForDelivery
  bool local = false;   // a window of this process

  bool OnCallingThread() const;
};

// False with ERROR_INVALID_WINDOW_HANDLE when hwnd is not a window of the session (or is a window
// of this process that is already gone). state, when given, receives the session as read.
bool ResolveWindow(HWND hwnd, WindowRef& out, SessionState* state = nullptr);
// The same, enough to deliver a message: a window of this process is found without reading the
// session.
bool ResolveForDelivery(HWND hwnd, WindowRef& out);
// Whether a record of the session stands for a window that still exists: records of this process
// whose window is gone from the table are on their way out.
bool IsLiveRecord(const WindowRecord& record);

// Changes the window's record under the session's lock. The record passed to change is valid
// until change alters the z-order, so it changes the record first. before and after, when given,
// receive copies. False with ERROR_INVALID_WINDOW_HANDLE when the window is gone.
bool ChangeWindow(const WindowRef& window, const std::function<void(SessionState& state, WindowRecord& record)>& change,
                  WindowRecord* before = nullptr, WindowRecord* after = nullptr);

}  // namespace win32_impl
