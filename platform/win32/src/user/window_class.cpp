/*
 * Keeps this process's window classes in the shared WindowTable and finds them by name without
 * regard to case. RegisterClassExW checks the structure, takes a session atom for the name, and
 * adds the class unless a same-named class clashes with it. FindWindowClass prefers a class of the
 * asked instance and falls back to a global class. GetClassInfoExW copies a found class back out.
 * Every read and write of table.classes happens under table.lock.
 */
#include "internal/kernel/session_atoms.h"
#include "internal/text/utf.h"
#include "internal/user/window_table.h"
#include "win32/error.h"
#include "win32/window.h"

using namespace win32_impl;

namespace {

// Extra bytes a class or window may ask for.
constexpr int kMaxExtraBytes = 40000;

bool IsGlobal(const WindowClass& windowClass) { return (windowClass.style & CS_GLOBALCLASS) != 0; }

}  // namespace

namespace win32_impl {

std::shared_ptr<const WindowClass> FindWindowClass(LPCWSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  // An empty folded name finds nothing.
  std::wstring folded = ClassArgumentName(name);
  if (folded.empty()) return nullptr;
  WindowTable& table = WindowTable::Get();
  std::lock_guard<std::mutex> guard(table.lock);
  std::shared_ptr<const WindowClass> global;
  for (const auto& windowClass : table.classes) {
    if (FoldCase(windowClass->name) != folded) continue;
    // A match on the instance returns at once. A global class of the same name is kept and used
    // only when no instance matches; of several, the last one wins.
    if (windowClass->instance == instance) return windowClass;
    if (IsGlobal(*windowClass)) global = windowClass;
  }
  return global;
}

}  // namespace win32_impl

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
  // Classes given as atoms and empty names are refused, and both extra sizes must lie between 0
  // and kMaxExtraBytes.
  if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW) || !windowClass->lpfnWndProc ||
      IsAtomArgument(windowClass->lpszClassName) || windowClass->lpszClassName[0] == L'\0' ||
      windowClass->cbClsExtra < 0 || windowClass->cbClsExtra > kMaxExtraBytes || windowClass->cbWndExtra < 0 ||
      windowClass->cbWndExtra > kMaxExtraBytes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::wstring name = windowClass->lpszClassName;
  // A failed atom returns 0 before any class is built.
  ATOM atom = SessionAtom(name);
  if (!atom) return 0;
  auto registered = std::make_shared<WindowClass>();
  registered->name = name;
  registered->atom = atom;
  registered->style = windowClass->style;
  registered->proc = windowClass->lpfnWndProc;
  registered->classExtra = windowClass->cbClsExtra;
  registered->windowExtra = windowClass->cbWndExtra;
  registered->instance = windowClass->hInstance;
  registered->icon = windowClass->hIcon;
  registered->cursor = windowClass->hCursor;
  registered->background = windowClass->hbrBackground;
  registered->menuName = windowClass->lpszMenuName;
  registered->smallIcon = windowClass->hIconSm;

  WindowTable& table = WindowTable::Get();
  std::lock_guard<std::mutex> guard(table.lock);
  std::wstring folded = FoldCase(name);
  for (const auto& existing : table.classes) {
    // Names clash without regard to case when both classes share an instance or either is global.
    // For example, a global "Edit" blocks "EDIT" from any other instance.
    if (FoldCase(existing->name) == folded &&
        (existing->instance == registered->instance || IsGlobal(*existing) || IsGlobal(*registered))) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  table.classes.push_back(std::move(registered));
  return atom;
}

BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* windowClass) {
  if (!windowClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<const WindowClass> found = FindWindowClass(className, instance);
  if (!found) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  windowClass->style = found->style;
  windowClass->lpfnWndProc = found->proc;
  windowClass->cbClsExtra = found->classExtra;
  windowClass->cbWndExtra = found->windowExtra;
  windowClass->hInstance = found->instance;
  windowClass->hIcon = found->icon;
  windowClass->hCursor = found->cursor;
  windowClass->hbrBackground = found->background;
  windowClass->lpszMenuName = found->menuName;
  // Points into the table's copy of the name, not into a new buffer.
  windowClass->lpszClassName = found->name.c_str();
  windowClass->hIconSm = found->smallIcon;
  // The atom serves as the nonzero success value.
  return found->atom;
}
