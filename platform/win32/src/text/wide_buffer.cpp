/*
 * Copies text and a terminator when it fits, returning the copied length; otherwise returns the
 * needed size including the terminator.
 */
#include "internal/text/wide_buffer.h"

#include <algorithm>

namespace win32_impl {

DWORD CopyOrRequiredSize(const std::wstring& text, LPWSTR buffer, DWORD size) {
  auto needed = static_cast<DWORD>(text.size() + 1);
  if (!buffer || size < needed) return needed;
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = L'\0';
  return needed - 1;
}

}  // namespace win32_impl
