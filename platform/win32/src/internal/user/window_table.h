// The windows and window classes of this process: what only the process itself knows of them
// (procedure, instance, longs, extra bytes, properties, icons). The shared part is in the window
// session.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "internal/user/window_session.h"
#include "win32/window.h"

namespace win32_impl {

struct WindowClass {
  std::wstring name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  LPCWSTR menuName = nullptr;
  HICON smallIcon = nullptr;
};

struct Window {
  // Fixed at creation, so read without the lock.
  HWND handle = nullptr;
  DWORD threadId = 0;
  std::string folder;  // the session the window belongs to
  WindowKind kind = WindowKind::kTopLevel;
  // Guarded by the table's lock.
  std::shared_ptr<const WindowClass> windowClass;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  std::vector<unsigned char> extra;
  std::map<std::wstring, HANDLE> properties;  // keyed by folded name or "#<atom>"
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  bool destroying = false;
};

// Guards the table and every field of its windows and classes. Never held while a window
// procedure runs or while the session file is read or changed.
struct WindowTable {
  std::mutex lock;
  std::unordered_map<HWND, std::shared_ptr<Window>> windows;
  std::vector<std::shared_ptr<const WindowClass>> classes;

  static WindowTable& Get();
};

// A window of this process that is not gone yet (it may be in the middle of its destruction).
std::shared_ptr<Window> FindLocalWindow(HWND hwnd);

// Removes the windows of a thread that has ended, without messages.
void RemoveThreadWindows(DWORD threadId);

inline HWND ToHandle(std::uint32_t number) { return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(number)); }
inline std::uint32_t ToNumber(HWND hwnd) { return static_cast<std::uint32_t>(reinterpret_cast<ULONG_PTR>(hwnd)); }
// Whether the value could be one of the session's window handles at all.
bool IsHandleNumber(HWND hwnd);

// The class a window of this instance is created from: registered with the instance, else with
// CS_GLOBALCLASS; null when there is none.
std::shared_ptr<const WindowClass> FindWindowClass(LPCWSTR name, HINSTANCE instance);

// A class name argument: a string or an atom (MAKEINTATOM).
bool IsAtomArgument(LPCWSTR name);
// The name a class argument stands for, folded; empty when an atom is unknown.
std::wstring ClassArgumentName(LPCWSTR name);

}  // namespace win32_impl
