/*
 * Maps LocalAlloc and LocalFree onto the C heap. Only LMEM_ZEROINIT is accepted, and LocalFree
 * always returns null.
 */
#include "win32/local_memory.h"

#include <cstdlib>

#include "win32/error.h"

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  if ((flags & ~LMEM_ZEROINIT) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  size_t size = bytes > 0 ? bytes : 1;  // a zero-byte block is still a block
  void* block = (flags & LMEM_ZEROINIT) != 0 ? std::calloc(1, size) : std::malloc(size);
  if (!block) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

HLOCAL LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}
