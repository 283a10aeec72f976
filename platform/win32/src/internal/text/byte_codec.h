// Little records as bytes: the window registry's file and the messages between processes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace win32_impl {

class ByteWriter {
 public:
  void U8(std::uint8_t value) { Raw(&value, sizeof value); }
  void U32(std::uint32_t value) { Raw(&value, sizeof value); }
  void U64(std::uint64_t value) { Raw(&value, sizeof value); }
  void I32(std::int32_t value) { Raw(&value, sizeof value); }
  void I64(std::int64_t value) { Raw(&value, sizeof value); }
  // A 32-bit length, then the bytes.
  void Text(const std::string& text);
  // A 32-bit count, then the units, 32 bits each, whatever they hold.
  void WideText(const std::wstring& text);

  const std::string& bytes() const { return bytes_; }

 private:
  void Raw(const void* data, std::size_t size) { bytes_.append(static_cast<const char*>(data), size); }

  std::string bytes_;
};

// Every read fails (and keeps failing) once the bytes run out, so a short or damaged record is
// rejected as a whole.
class ByteReader {
 public:
  explicit ByteReader(const std::string& bytes) : bytes_(bytes) {}

  bool U8(std::uint8_t& value) { return Raw(&value, sizeof value); }
  bool U32(std::uint32_t& value) { return Raw(&value, sizeof value); }
  bool U64(std::uint64_t& value) { return Raw(&value, sizeof value); }
  bool I32(std::int32_t& value) { return Raw(&value, sizeof value); }
  bool I64(std::int64_t& value) { return Raw(&value, sizeof value); }
  bool Text(std::string& text, std::size_t maxSize);
  bool WideText(std::wstring& text, std::size_t maxUnits);
  bool AtEnd() const { return ok_ && position_ == bytes_.size(); }

 private:
  bool Raw(void* data, std::size_t size);

  const std::string& bytes_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace win32_impl
