/*
 * Icons are handle-table entries that hold the path they came from. FindIcon yields null for a
 * handle that is not an icon, and DestroyIcon removes only icon handles.
 */
#include "win32/icons.h"

#include "internal/user/icon_object.h"
#include "win32/error.h"

namespace win32_impl {

HICON AddIcon(std::wstring source) {
  return static_cast<HICON>(AddHandle(std::make_shared<IconObject>(std::move(source))));
}

std::shared_ptr<const IconObject> FindIcon(HICON icon) {
  return std::dynamic_pointer_cast<const IconObject>(FindHandle(static_cast<HANDLE>(icon)));
}

}  // namespace win32_impl

BOOL DestroyIcon(HICON icon) {
  if (!win32_impl::FindIcon(icon) || !win32_impl::RemoveHandle(static_cast<HANDLE>(icon))) {
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return FALSE;
  }
  return TRUE;
}
