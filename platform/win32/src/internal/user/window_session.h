// The window session: every window of every process that shares the stand-in root, with the part
// of its state that other threads and processes read or change (kind, owner and parent, owning
// process and thread, styles, rectangle, texts, z-order, foreground and focus). It is one shared
// file in WindowSessionFolder(); the process-private part of a window (procedure, longs,
// properties) stays in the process's window table.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "internal/process/process_identity.h"
#include "win32/rect.h"

namespace win32_impl {

enum class WindowKind : std::uint8_t { kTopLevel = 0, kChild = 1, kMessageOnly = 2 };

struct WindowRecord {
  std::uint32_t handle = 0;
  ProcessIdentity process;
  std::uint32_t threadId = 0;
  WindowKind kind = WindowKind::kTopLevel;
  std::uint32_t parent = 0;  // child windows
  std::uint32_t owner = 0;   // top-level windows
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  RECT rect{};
  std::wstring className;
  std::wstring title;

  bool InTopmostBand() const;
};

// Two threads whose input state is joined (AttachThreadInput).
struct InputAttachment {
  std::uint32_t threadA = 0;
  ProcessIdentity processA;
  std::uint32_t threadB = 0;
  ProcessIdentity processB;
};

// Handles are even numbers in this range, so they fit a positive 32-bit integer and never meet
// HWND_BROADCAST (0xFFFF) or the small special values.
constexpr std::uint32_t kFirstWindowHandle = 0x10020;
constexpr std::uint32_t kLastWindowHandle = 0x7FFFFFFE;

struct SessionState {
  std::uint32_t nextHandle = kFirstWindowHandle;
  std::uint32_t foreground = 0;
  std::uint32_t focus = 0;
  std::vector<WindowRecord> windows;  // front to back; only top-level windows use the order
  std::vector<InputAttachment> attachments;

  WindowRecord* Find(std::uint32_t handle);
  const WindowRecord* Find(std::uint32_t handle) const;
  // A handle that no record uses and that taken() does not claim.
  std::uint32_t NewHandle(const std::function<bool(std::uint32_t)>& taken);
  // Puts a top-level window in front of its band (topmost windows before the others), any other
  // window behind the rest.
  void Insert(WindowRecord record);
  // Removes the record and its foreground and focus.
  void Remove(std::uint32_t handle);
  void ToFront(std::uint32_t handle);
  // Behind every other window; a topmost window leaves its band.
  void ToBack(std::uint32_t handle);
  // Right behind other, in other's band.
  void PlaceBehind(std::uint32_t handle, std::uint32_t other);
  // Moves the window to the front of the topmost band or of the normal band.
  void SetTopmost(std::uint32_t handle, bool topmost);
};

// The folder of the session under the current stand-in root, created when missing.
std::string WindowSessionFolder();
// The session with the windows of dead processes left out; they are swept from the file as well.
SessionState ReadSession(const std::string& folder);
// Changes the session under its lock. Windows, attachments and files (listener sockets, temporary
// files) of dead processes are swept first. False when the file cannot be written.
bool ChangeSession(const std::string& folder, const std::function<void(SessionState&)>& change);

// Where the listener of a process takes messages for its windows.
std::string ListenerPath(const std::string& folder, const ProcessIdentity& process);

}  // namespace win32_impl
