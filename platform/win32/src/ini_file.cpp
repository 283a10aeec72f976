/*
 * Reads INI files and rewrites them under an edit callback. EditIniFile follows a symbolic link to
 * its target, takes an exclusive flock on the folder so editors queue, reads and parses the old
 * bytes, applies the edit, and writes only when the bytes changed. A missing file is created with
 * O_EXCL. An existing one is replaced through a temporary file in the same folder that takes its
 * mode, owner and kept attributes and is renamed over it, so the name never points at half-written
 * contents.
 */
#include "internal/ini_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "internal/file_errors.h"
#include "internal/file_info.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

// Owns one descriptor and closes it on destruction; a negative value from a failed open is held
// and never closed.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Appends everything up to end of file to bytes, retrying reads interrupted by signals; false on
// any other read error.
bool ReadAll(int fd, std::string& bytes) {
  char buffer[16384];
  for (;;) {
    ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) return true;
    bytes.append(buffer, static_cast<size_t>(count));
  }
}

// Keeps writing after short writes until every byte is out; interrupted writes are retried.
bool WriteAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // "a.ini" gives ".", "/a.ini" gives "/", and "x/y/a.ini" gives "x/y".
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file a symbolic link leads to is the one to rewrite.
std::string Resolved(const std::string& path) {
  struct stat status {};
  char resolved[PATH_MAX];
  // Only a path that is itself a link is resolved, with realpath following the whole chain; if
  // realpath fails, the given path is used.
  if (lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode) && realpath(path.c_str(), resolved)) return resolved;
  return path;
}

bool LockFolder(const std::string& path, const Descriptor& folder) {
  // A negative descriptor means the folder's open failed, and errno still holds that failure.
  if (folder.get() < 0) return FailWith(errno, path);
  // Waits until the lock is free, retrying interrupted waits; the lock ends when the folder
  // Descriptor in EditIniFile closes.
  while (flock(folder.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return FailWith(errno, path);
  }
  return true;
}

bool Replace(const std::string& path, int old, const struct stat& status, const std::string& bytes) {
  // "/etc/a.ini" gives "/etc/.a.ini.XXXXXX": a dot name in the same folder, so rename replaces the
  // file within one file system, with the six X's filled in by mkostemp.
  std::string temporary = FolderOf(path) + "/." + path.substr(path.find_last_of('/') + 1) + ".XXXXXX";
  Descriptor file(mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) return FailWith(errno, path);
  // The old permission bits are applied to the temporary file, ignoring failure.
  fchmod(file.get(), status.st_mode & 07777);
  // Only root may give it to another owner; otherwise the rewrite is ours, as a new file would be.
  [[maybe_unused]] int owned = fchown(file.get(), status.st_uid, status.st_gid);
  CopyKeptAttributes(old, file.get(), true);
  // fdatasync runs before rename so the new bytes are stored before the name moves to them. On any
  // failure errno is saved before unlink can change it, and the temporary file is removed.
  if (!WriteAll(file.get(), bytes) || fdatasync(file.get()) != 0 || rename(temporary.c_str(), path.c_str()) != 0) {
    int error = errno;
    unlink(temporary.c_str());
    return FailWith(error, path);
  }
  return true;
}

bool Create(const std::string& path, const std::string& bytes) {
  // O_EXCL fails if a file appeared under the name meanwhile; the 0666 mode is reduced by the
  // umask.
  Descriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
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
  // A failed open or read returns false without setting the last error and leaves document
  // unchanged.
  Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  std::string bytes;
  if (file.get() < 0 || !ReadAll(file.get(), bytes)) return false;
  document = IniDocument::Parse(bytes);
  return true;
}

bool EditIniFile(const std::string& given, const std::function<void(IniDocument&)>& edit) {
  std::string path = Resolved(given);
  Descriptor folder(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!LockFolder(path, folder)) return false;

  Descriptor old(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  // ENOENT is no error here: the file is absent and will be created if the edit produces bytes.
  if (old.get() < 0 && errno != ENOENT) return FailWith(errno, path);
  struct stat status {};
  std::string before;
  if (old.get() >= 0 && (fstat(old.get(), &status) != 0 || !ReadAll(old.get(), before))) return FailWith(errno, path);
  if (old.get() >= 0 && S_ISDIR(status.st_mode)) return Fail(ERROR_ACCESS_DENIED);

  IniDocument document = IniDocument::Parse(before);
  edit(document);
  std::string after = document.Bytes();
  // Unchanged bytes mean no write at all; an absent file whose edit yields empty text is not
  // created.
  if (after == before) return true;
  if (old.get() < 0) return Create(path, after);
  // Only the owner's write bit is checked before replacing; a file without it is refused as
  // read-only.
  if (!(status.st_mode & S_IWUSR)) return Fail(ERROR_ACCESS_DENIED);
  return Replace(path, old.get(), status, after);
}

}  // namespace win32_impl
