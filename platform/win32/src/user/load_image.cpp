/*
 * LoadImageW supports only icons loaded from a file without a module. It converts the name to a
 * native path, checks the four-byte icon header and returns a new icon handle. With LR_SHARED it
 * keeps one handle per name and makes a new one once the kept handle has been destroyed.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>

#include "internal/files/file_errors.h"
#include "internal/files/native_path.h"
#include "internal/user/icon_object.h"
#include "posix/unique_fd.h"
#include "win32/error.h"
#include "win32/icons.h"

namespace {

// An icon file begins with a zero word and the type word 1, little-endian.
bool StartsLikeIconFile(const std::string& native) {
  posix::UniqueFd file(open(native.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) return win32_impl::FailWith(errno, native);
  unsigned char head[4] = {};
  if (read(file.get(), head, sizeof head) != static_cast<ssize_t>(sizeof head) || head[0] != 0 || head[1] != 0 ||
      head[2] != 1 || head[3] != 0) {
    // Also reached when the file is shorter than four bytes.
    return win32_impl::Fail(ERROR_INVALID_DATA);
  }
  return true;
}

std::mutex sharedMutex;
std::map<std::wstring, HICON> sharedIcons;  // guarded by sharedMutex

}  // namespace

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int, int, UINT flags) {
  if (instance || !name || type != IMAGE_ICON || !(flags & LR_LOADFROMFILE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string native;
  if (!win32_impl::NativePath(name, native) || !StartsLikeIconFile(native)) return nullptr;
  if (!(flags & LR_SHARED)) return win32_impl::AddIcon(name);
  std::lock_guard<std::mutex> lock(sharedMutex);
  // operator[] inserts a null handle for a name seen for the first time, and FindIcon then rejects
  // that null handle.
  HICON& shared = sharedIcons[name];
  // The lock is held through the check and the creation, so two sharing loads of one name get the
  // same handle.
  if (!win32_impl::FindIcon(shared)) shared = win32_impl::AddIcon(name);
  return shared;
}
