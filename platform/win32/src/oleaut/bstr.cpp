/*
 * Implements length-prefixed wide strings. Each string is one malloc block: a DWORD byte count,
 * then the characters, then a closing null. The BSTR points just past the count. SysAllocString
 * measures its input with wcslen and hands it to SysAllocStringLen. SysFreeString and SysStringLen
 * step back to the count through Prefix.
 */
#include "win32/oleauto.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>

namespace {

// The byte count sits in the DWORD just before the characters.
DWORD* Prefix(BSTR text) { return reinterpret_cast<DWORD*>(text) - 1; }

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  std::size_t length = std::wcslen(text);
  if (length > std::numeric_limits<UINT>::max()) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(length));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  std::size_t bytes = std::size_t{length} * sizeof(OLECHAR);
  if (bytes > std::numeric_limits<DWORD>::max()) return nullptr;
  // Room for the count, the characters and one extra OLECHAR for the null; with a two-byte
  // OLECHAR, a length of 3 takes 4 + 6 + 2 = 12 bytes.
  auto* block = static_cast<DWORD*>(std::malloc(sizeof(DWORD) + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  *block = static_cast<DWORD>(bytes);
  BSTR result = reinterpret_cast<BSTR>(block + 1);
  // A null source still gives a string of the requested length, filled with zeros.
  if (text) {
    std::memcpy(result, text, bytes);
  } else {
    std::memset(result, 0, bytes);
  }
  result[length] = L'\0';
  return result;
}

void SysFreeString(BSTR text) {
  if (text) std::free(Prefix(text));
}

// The length comes from the stored byte count, not from a null search, so embedded nulls count; a
// null BSTR has length 0.
UINT SysStringLen(BSTR text) { return text ? *Prefix(text) / sizeof(OLECHAR) : 0; }
