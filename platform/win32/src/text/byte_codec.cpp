/*
 * Writes and reads length-prefixed text in a byte string: a 32-bit count followed by the bytes, or
 * by one 32-bit unit per wide character. The reader keeps an ok_ flag that, once cleared by an
 * overrun or an over-limit length, makes every later Raw call fail.
 */
#include "internal/text/byte_codec.h"

#include <cstring>

namespace win32_impl {

void ByteWriter::Text(const std::string& text) {
  U32(static_cast<std::uint32_t>(text.size()));
  bytes_ += text;
}

void ByteWriter::WideText(const std::wstring& text) {
  U32(static_cast<std::uint32_t>(text.size()));
  for (wchar_t c : text) U32(static_cast<std::uint32_t>(c));
}

bool ByteReader::Raw(void* data, std::size_t size) {
  // Comparing the remaining bytes with size avoids the overflow that position_ + size could cause.
  if (!ok_ || bytes_.size() - position_ < size) return ok_ = false;
  std::memcpy(data, bytes_.data() + position_, size);
  position_ += size;
  return true;
}

bool ByteReader::Text(std::string& text, std::size_t maxSize) {
  std::uint32_t size = 0;
  if (!U32(size)) return false;
  if (size > maxSize || bytes_.size() - position_ < size) return ok_ = false;
  text.assign(bytes_, position_, size);
  position_ += size;
  return true;
}

bool ByteReader::WideText(std::wstring& text, std::size_t maxUnits) {
  std::uint32_t count = 0;
  if (!U32(count)) return false;
  // Dividing the remaining bytes by four checks that the whole array is present before resizing,
  // so a huge count cannot allocate first.
  if (count > maxUnits || (bytes_.size() - position_) / sizeof(std::uint32_t) < count) return ok_ = false;
  text.resize(count);
  for (wchar_t& c : text) {
    std::uint32_t unit = 0;
    // The result is not checked because the length test above already covers every unit.
    U32(unit);
    c = static_cast<wchar_t>(unit);
  }
  return true;
}

}  // namespace win32_impl
