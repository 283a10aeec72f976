// Writing a file as a new file renamed over the old one. Whatever stood at the path (a link to
// another file or folder, a named pipe, a device link) is replaced, never written through, and a
// reader sees the old file or the new one, never half of one.
#pragma once

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "posix/unique_fd.h"

namespace posix {

class ReplacingFile {
 public:
  // A new file with mode (less the umask) in the folder of path. That folder is taken as it is
  // named but must not itself be a link: a folder the caller made for the file was planted when it
  // became one. Invalid with errno set when the folder cannot be opened or the file made.
  ReplacingFile(const std::string& path, mode_t mode) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name_.empty()) {
      errno = EISDIR;
      return;
    }
    folder_.reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder_) return;
    for (int attempt = 0; attempt < 16 && !file_; ++attempt) {
      newName_ = "." + name_ + "." + RandomHex() + ".new";
      file_.reset(::openat(folder_.get(), newName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           mode));
      if (!file_ && errno != EEXIST) break;
    }
    if (!file_) newName_.clear();
  }

  ~ReplacingFile() {
    if (!newName_.empty()) ::unlinkat(folder_.get(), newName_.c_str(), 0);
  }

  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool valid() const { return file_.valid(); }
  int get() const { return file_.get(); }

  bool WriteAll(const char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t count = ::write(file_.get(), data, size);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) return false;
      data += count;
      size -= static_cast<std::size_t>(count);
    }
    return true;
  }

  // Closes the new file and renames it over the path; false with errno set, the new file removed.
  bool Commit() {
    if (!file_ || !file_.close()) return false;
    if (::renameat(folder_.get(), newName_.c_str(), folder_.get(), name_.c_str()) != 0) return false;
    newName_.clear();
    return true;
  }

 private:
  static std::string RandomHex() {
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof value)) {
      value = static_cast<std::uint64_t>(::getpid()) << 32 ^ static_cast<std::uint64_t>(::time(nullptr));
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
  }

  UniqueFd folder_;
  UniqueFd file_;
  std::string name_;
  std::string newName_;
};

// The file at path replaced by one holding bytes; false with errno set when it could not be
// written whole (the old file then stays as it was).
inline bool ReplaceFileWith(const std::string& path, const std::string& bytes, mode_t mode) {
  ReplacingFile file(path, mode);
  return file.valid() && file.WriteAll(bytes.data(), bytes.size()) && file.Commit();
}

}  // namespace posix
