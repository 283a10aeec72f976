/*
 * Copies text into a fixed buffer, truncating to fit and always terminating; size counts the
 * terminator, so it must be at least 1.
 */
#include "internal/text/buffer_copy.h"

#include <algorithm>
#include <cstring>

namespace win32_impl {

size_t CopyTerminated(const std::wstring& text, wchar_t* buffer, size_t size) {
  size_t length = std::min(text.size(), size - 1);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), buffer);
  buffer[length] = L'\0';
  return length;
}

size_t CopyTerminated(const std::string& text, char* buffer, size_t size) {
  size_t length = std::min(text.size(), size - 1);
  // Step back over continuation bytes so the cut falls between characters.
  if (length < text.size()) {
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return length;
}

}  // namespace win32_impl
