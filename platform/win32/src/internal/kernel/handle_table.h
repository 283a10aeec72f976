// The process's table of handles. A HANDLE is a small number in this table, never a pointer.
#pragma once

#include <memory>

#include "win32/types.h"

namespace win32_impl {

// Anything a HANDLE can stand for. The object lives as long as a handle (or a user) holds it.
class HandleObject {
 public:
  virtual ~HandleObject() = default;
};

void SetInvalidHandleError();

HANDLE AddHandle(std::shared_ptr<HandleObject> object);
std::shared_ptr<HandleObject> FindHandle(HANDLE handle);
// Removes the handle; false when it was not open.
bool RemoveHandle(HANDLE handle);

// The object behind a handle when it is of kind T; sets ERROR_INVALID_HANDLE otherwise.
template <typename T>
std::shared_ptr<T> FindHandleOf(HANDLE handle) {
  auto object = std::dynamic_pointer_cast<T>(FindHandle(handle));
  if (!object) SetInvalidHandleError();
  return object;
}

}  // namespace win32_impl
