#include "internal/profile/ini_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "internal/files/file_errors.h"
#include "internal/files/file_info.h"
#include "internal/kernel/posix_io.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file a symbolic link leads to is the one to rewrite.
std::string Resolved(const std::string& path) {
  struct stat status {};
  char resolved[PATH_MAX];
  if (lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode) && realpath(path.c_str(), resolved)) return resolved;
  return path;
}

bool LockFolder(const std::string& path, const UniqueFd& folder) {
  if (folder.get() < 0) return FailWith(errno, path);
  while (flock(folder.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return FailWith(errno, path);
  }
  return true;
}

bool Replace(const std::string& path, int old, const struct stat& status, const std::string& bytes) {
  std::string temporary = FolderOf(path) + "/." + path.substr(path.find_last_of('/') + 1) + ".XXXXXX";
  UniqueFd file(mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) return FailWith(errno, path);
  fchmod(file.get(), status.st_mode & 07777);
  // Only root may give it to another owner; otherwise the rewrite is ours, as a new file would be.
  [[maybe_unused]] int owned = fchown(file.get(), status.st_uid, status.st_gid);
  CopyKeptAttributes(old, file.get(), true);
  if (!WriteAll(file.get(), bytes) || fdatasync(file.get()) != 0 || rename(temporary.c_str(), path.c_str()) != 0) {
    int error = errno;
    unlink(temporary.c_str());
    return FailWith(error, path);
  }
  return true;
}

bool Create(const std::string& path, const std::string& bytes) {
  UniqueFd file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (file.get() < 0) return FailWith(errno, path);
  if (!WriteAll(file.get(), bytes) || fdatasync(file.get()) != 0) {
    int error = errno;
    unlink(path.c_str());
    return FailWith(error, path);
  }
  return true;
}

}  // namespace

bool ReadIniFile(const std::string& path, IniDocument& document) {
  UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  std::string bytes;
  if (file.get() < 0 || !ReadAll(file.get(), bytes)) return false;
  document = IniDocument::Parse(bytes);
  return true;
}

bool EditIniFile(const std::string& given, const std::function<void(IniDocument&)>& edit) {
  std::string path = Resolved(given);
  UniqueFd folder(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!LockFolder(path, folder)) return false;

  UniqueFd old(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (old.get() < 0 && errno != ENOENT) return FailWith(errno, path);
  struct stat status {};
  std::string before;
  if (old.get() >= 0 && (fstat(old.get(), &status) != 0 || !ReadAll(old.get(), before))) return FailWith(errno, path);
  if (old.get() >= 0 && S_ISDIR(status.st_mode)) return Fail(ERROR_ACCESS_DENIED);

  IniDocument document = IniDocument::Parse(before);
  edit(document);
  std::string after = document.Bytes();
  if (after == before) return true;
  if (old.get() < 0) return Create(path, after);
  if (!(status.st_mode & S_IWUSR)) return Fail(ERROR_ACCESS_DENIED);
  return Replace(path, old.get(), status, after);
}

}  // namespace win32_impl
