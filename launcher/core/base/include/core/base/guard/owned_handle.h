// Owners of the Win32 stand-in's kernel handles and mapped views: each closes what it holds once,
// when it goes or when told to.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {

// Sole owner of one kernel handle. Copying is deleted, and a move hands the handle over and leaves
// the source null. Close or the destructor calls CloseHandle once.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  ~OwnedHandle() { Close(); }
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) {
      // The handle held before is closed first; the self check keeps a self-move from closing the
      // handle it would then keep.
      Close();
      handle_ = other.handle_;
      other.handle_ = nullptr;
    }
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Nulls the handle after closing it, so a second Close, the destructor after Close, or a
  // moved-from owner closes nothing.
  void Close() {
    if (handle_) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// The same single ownership for a mapped view's base address, released with UnmapViewOfFile.
class OwnedView {
 public:
  OwnedView() = default;
  explicit OwnedView(void* address) : address_(address) {}
  ~OwnedView() { Unmap(); }
  OwnedView(OwnedView&& other) noexcept : address_(other.address_) { other.address_ = nullptr; }
  OwnedView& operator=(OwnedView&& other) noexcept {
    if (this != &other) {
      Unmap();
      address_ = other.address_;
      other.address_ = nullptr;
    }
    return *this;
  }
  OwnedView(const OwnedView&) = delete;
  OwnedView& operator=(const OwnedView&) = delete;

  void* get() const { return address_; }
  explicit operator bool() const { return address_ != nullptr; }
  void Unmap() {
    if (address_) UnmapViewOfFile(address_);
    address_ = nullptr;
  }

 private:
  void* address_ = nullptr;
};

}  // namespace GAMELAUNCHER
