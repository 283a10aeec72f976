/*
 * Implements the file-version calls on top of a private block format. The size and info calls find
 * a file's version resource, serialise it with BuildVersionBlock, and report or copy the bytes;
 * the query calls read back from a block the caller already holds. Callers ask for the size,
 * allocate, fetch the block, then query it, and the block is rebuilt from the file on each size or
 * info call. The A and W forms meet in shared helpers, differing only in whether queried strings
 * come back wide or narrow.
 */
#include "win32/file_version.h"

#include "internal/text/utf.h"
#include "internal/version/version_block.h"
#include "internal/version/version_resource.h"
#include "win32/error.h"

using namespace win32_impl;

namespace {

// Lookup errors go to the thread's last error, so the public calls only return FALSE or 0.
bool BuildBlockOf(LPCWSTR fileName, std::vector<unsigned char>& block) {
  VersionResource resource;
  DWORD error = FindVersionResource(fileName, resource);
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return false;
  }
  block = BuildVersionBlock(resource);
  return true;
}

BOOL Query(LPCVOID block, LPCSTR subBlockUtf8, bool wide, LPVOID* value, UINT* length) {
  if (!block || !subBlockUtf8 || !value || !length) {
    if (value) *value = nullptr;
    if (length) *length = 0;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD error = QueryVersionBlock(block, subBlockUtf8, wide, value, length);
  if (error == ERROR_SUCCESS) return TRUE;
  SetLastError(error);
  return FALSE;
}

}  // namespace

DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, LPDWORD handle) {
  if (handle) *handle = 0;
  std::vector<unsigned char> block;
  return BuildBlockOf(fileName, block) ? static_cast<DWORD>(block.size()) : 0;
}

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle) {
  // A null name stays null, so the wide call reports ERROR_INVALID_PARAMETER rather than looking
  // up an empty name.
  std::wstring wide = FromUtf8(fileName ? fileName : "");
  return GetFileVersionInfoSizeW(fileName ? wide.c_str() : nullptr, handle);
}

BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD, DWORD length, LPVOID data) {
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<unsigned char> block;
  if (!BuildBlockOf(fileName, block)) return FALSE;
  if (!CopyVersionBlock(block, data, length)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  return TRUE;
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD length, LPVOID data) {
  std::wstring wide = FromUtf8(fileName ? fileName : "");
  return GetFileVersionInfoW(fileName ? wide.c_str() : nullptr, handle, length, data);
}

BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* value, UINT* length) {
  std::string utf8 = ToUtf8(subBlock);
  return Query(block, subBlock ? utf8.c_str() : nullptr, true, value, length);
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* value, UINT* length) {
  return Query(block, subBlock, false, value, length);
}
