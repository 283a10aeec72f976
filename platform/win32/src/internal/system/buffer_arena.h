// Laying records out in a caller's buffer, the way the IP helper fills one: the same code runs
// once without a buffer to learn the size, and once more to write.
#pragma once

#include <cstddef>
#include <cstring>

namespace win32_impl {

class BufferArena {
 public:
  // base: the caller's buffer, or null to only count.
  explicit BufferArena(unsigned char* base) : base_(base) {}

  // Room for bytes at the next boundary of align (a power of two); returns its offset.
  size_t Reserve(size_t bytes, size_t align = alignof(std::max_align_t)) {
    used_ = (used_ + align - 1) & ~(align - 1);
    size_t offset = used_;
    used_ += bytes;
    return offset;
  }
  // Where an offset will be in the buffer; null while counting.
  template <typename T>
  T* PointerTo(size_t offset) const {
    return base_ ? reinterpret_cast<T*>(base_ + offset) : nullptr;
  }
  void Write(size_t offset, const void* data, size_t bytes) {
    if (base_ && bytes > 0) std::memcpy(base_ + offset, data, bytes);
  }
  size_t used() const { return used_; }

 private:
  unsigned char* base_;
  size_t used_ = 0;
};

}  // namespace win32_impl
