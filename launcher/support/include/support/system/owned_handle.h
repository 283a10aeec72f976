// Owners of the Win32 stand-in's kernel handles (objects, files, threads, processes, snapshots)
// and mapped views: each closes what it holds once, when it goes or when told to.
#pragma once

#include <utility>

#include "windows.h"

namespace GAMELAUNCHER {

class OwnedHandle {
 public:
  OwnedHandle() = default;
  // Takes a handle as the calls give it: null and INVALID_HANDLE_VALUE (the file calls' failure)
  // both mean none.
  explicit OwnedHandle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~OwnedHandle() { Close(); }
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.release()) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = other.release();
    }
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Gives the handle up without closing it; the caller closes it.
  HANDLE release() { return std::exchange(handle_, nullptr); }
  void Close() {
    if (handle_) CloseHandle(release());
  }

 private:
  HANDLE handle_ = nullptr;
};

class OwnedView {
 public:
  OwnedView() = default;
  explicit OwnedView(void* address) : address_(address) {}
  ~OwnedView() { Unmap(); }
  OwnedView(OwnedView&& other) noexcept : address_(std::exchange(other.address_, nullptr)) {}
  OwnedView& operator=(OwnedView&& other) noexcept {
    if (this != &other) {
      Unmap();
      address_ = std::exchange(other.address_, nullptr);
    }
    return *this;
  }
  OwnedView(const OwnedView&) = delete;
  OwnedView& operator=(const OwnedView&) = delete;

  void* get() const { return address_; }
  explicit operator bool() const { return address_ != nullptr; }
  void Unmap() {
    if (address_) UnmapViewOfFile(std::exchange(address_, nullptr));
  }

 private:
  void* address_ = nullptr;
};

}  // namespace GAMELAUNCHER
