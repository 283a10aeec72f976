/*
 * Builds and reads one-item shell ID lists that hold a UTF-8 path. The layout is a 2-byte item
 * size, one kind byte, the path with its terminator, then a zero 2-byte size that ends the list.
 * An empty path makes a virtual item, which ReadItemList refuses. Memory comes from CoTaskMemAlloc
 * and is released with ILFree.
 */
#include "internal/shell/item_list.h"

#include <cstring>

#include "internal/text/utf.h"
#include "win32/task_memory.h"

namespace win32_impl {
namespace {

constexpr BYTE kFileSystemItem = 'F';
constexpr BYTE kVirtualItem = 'V';

}  // namespace

PIDLIST_ABSOLUTE MakeItemList(const std::string& path) {
  // cb, kind, the path and its terminator, then the list's end (a zero cb).
  size_t itemSize = sizeof(USHORT) + 1 + path.size() + 1;
  // The size field is 16 bits: a 65532-byte path gives 2 + 1 + 65532 + 1 = 65536 and is refused.
  if (itemSize > 0xFFFF) return nullptr;
  auto* bytes = static_cast<BYTE*>(CoTaskMemAlloc(itemSize + sizeof(USHORT)));
  if (!bytes) return nullptr;
  std::memset(bytes, 0, itemSize + sizeof(USHORT));
  USHORT cb = static_cast<USHORT>(itemSize);
  std::memcpy(bytes, &cb, sizeof cb);
  bytes[sizeof cb] = path.empty() ? kVirtualItem : kFileSystemItem;
  std::memcpy(bytes + sizeof cb + 1, path.c_str(), path.size() + 1);
  return reinterpret_cast<PIDLIST_ABSOLUTE>(bytes);
}

bool ReadItemList(PCIDLIST_ABSOLUTE list, std::string& path) {
  if (!list) return false;
  const auto* bytes = reinterpret_cast<const BYTE*>(list);
  USHORT cb = 0;
  std::memcpy(&cb, bytes, sizeof cb);
  // At least 4 bytes (size, kind, terminator) are required, and only file-system items are
  // accepted.
  if (cb < sizeof cb + 2 || bytes[sizeof cb] != kFileSystemItem) return false;
  path.assign(reinterpret_cast<const char*>(bytes + sizeof cb + 1));
  return true;
}

}  // namespace win32_impl

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPWSTR path) {
  if (!path) return FALSE;
  path[0] = L'\0';
  std::string native;
  if (!win32_impl::ReadItemList(list, native)) return FALSE;
  std::wstring wide = win32_impl::FromUtf8(native);
  // The path plus its terminator must fit in a MAX_PATH buffer.
  if (wide.size() >= MAX_PATH) return FALSE;
  wide.copy(path, wide.size());
  path[wide.size()] = L'\0';
  return TRUE;
}

void ILFree(PIDLIST_ABSOLUTE list) { CoTaskMemFree(list); }
