/*
 * Holds this process's table of windows and classes behind one mutex, along with helpers that
 * classify handle and class arguments. RemoveThreadWindows takes a thread's windows out of the
 * table while holding the lock, and groups their handles by session folder. After the lock is
 * released it changes each session file once, so no session file change runs while the table lock
 * is held. ClassArgumentName turns a class name or atom into a case-folded name.
 */
#include "internal/user/window_table.h"

#include "internal/kernel/session_atoms.h"
#include "internal/text/utf.h"

namespace win32_impl {

WindowTable& WindowTable::Get() {
  // Allocated and never deleted, so the table is still there during exit.
  static WindowTable* table = new WindowTable;  // threads may outlive static destruction
  return *table;
}

std::shared_ptr<Window> FindLocalWindow(HWND hwnd) {
  WindowTable& table = WindowTable::Get();
  std::lock_guard<std::mutex> guard(table.lock);
  auto found = table.windows.find(hwnd);
  return found == table.windows.end() ? nullptr : found->second;
}

void RemoveThreadWindows(DWORD threadId) {
  std::map<std::string, std::vector<std::uint32_t>> byFolder;
  {
    WindowTable& table = WindowTable::Get();
    std::lock_guard<std::mutex> guard(table.lock);
    for (auto it = table.windows.begin(); it != table.windows.end();) {
      if (it->second->threadId == threadId) {
        // Grouping by folder means each session file is changed only once.
        byFolder[it->second->folder].push_back(ToNumber(it->first));
        it = table.windows.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (const auto& entry : byFolder) {
    const auto& handles = entry.second;  // a lambda may not capture a structured binding in C++17
    ChangeSession(entry.first, [&handles](SessionState& state) {
      for (std::uint32_t handle : handles) state.Remove(handle);
    });
  }
}

// Same range as the handles that SessionState::NewHandle gives out.
bool IsHandleNumber(HWND hwnd) {
  ULONG_PTR value = reinterpret_cast<ULONG_PTR>(hwnd);
  return value >= kFirstWindowHandle && value <= kLastWindowHandle;
}

// A value of 0xFFFF or less is an atom carried in the pointer, not a string.
bool IsAtomArgument(LPCWSTR name) { return reinterpret_cast<ULONG_PTR>(name) <= 0xFFFF; }

// Names are case-folded. An atom is looked up first among the session atoms and then among the
// local classes, and an unknown atom gives an empty name.
std::wstring ClassArgumentName(LPCWSTR name) {
  if (!IsAtomArgument(name)) return FoldCase(name);
  ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
  std::wstring known = SessionAtomName(atom);
  if (!known.empty()) return known;
  // A class registered under an earlier stand-in root keeps the atom it got there.
  WindowTable& table = WindowTable::Get();
  std::lock_guard<std::mutex> guard(table.lock);
  for (const auto& windowClass : table.classes) {
    if (windowClass->atom == atom) return FoldCase(windowClass->name);
  }
  return {};
}

}  // namespace win32_impl
