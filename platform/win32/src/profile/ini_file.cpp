/*
 * Reads INI files and rewrites them in place under a lock on the folder that holds them.
 * EditIniFile follows a symbolic link to its target and takes an exclusive flock on that file's
 * folder. It reads the current bytes, lets the caller change a parsed IniDocument, and writes only
 * when the new bytes differ. A missing file is created with O_EXCL; an existing one is replaced by
 * a temporary renamed over it. RemoveCutRewrites takes the same lock and deletes temporaries whose
 * names fit the rewrite pattern, so none it sees belongs to a rewrite in progress.
 */
#include "internal/profile/ini_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "internal/files/file_errors.h"
#include "internal/files/file_info.h"
#include "internal/kernel/posix_io.h"
#include "posix/file_reading.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

// For "/etc/a.ini" this gives "/etc", for "/a.ini" it gives "/", and for a bare "a.ini" it gives
// ".".
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file a symbolic link leads to is the one to rewrite.
std::string Resolved(const std::string& path) {
  struct stat status {};
  char resolved[PATH_MAX];
  // When realpath fails, for example on a dangling link, the given path is returned unchanged.
  if (lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode) && realpath(path.c_str(), resolved)) return resolved;
  return path;
}

// Blocks until the exclusive flock is held, retrying when a signal interrupts the wait. A folder
// that failed to open fails with the errno that open left. The lock lasts while the descriptor
// stays open.
bool LockFolder(const std::string& path, const UniqueFd& folder) {
  if (folder.get() < 0) return FailWith(errno, path);
  while (flock(folder.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return FailWith(errno, path);
  }
  return true;
}

// A rewrite's temporary file: the name of the file between "." and "." and six letters or digits
// that mkostemp chooses.
constexpr char kTemporaryTail[] = "XXXXXX";
// sizeof counts the terminating NUL, so this is 6.
constexpr size_t kTemporaryTailLength = sizeof(kTemporaryTail) - 1;

// For "/etc/app.ini" the prefix is ".app.ini.". For a name without a slash, npos + 1 wraps to 0
// and the whole name is kept.
std::string TemporaryPrefix(const std::string& path) { return "." + path.substr(path.find_last_of('/') + 1) + "."; }

// Matches only prefix plus exactly six ASCII letters or digits: ".app.ini.a1B2c3" matches, while
// ".app.ini.tmp" and ".app.ini.a1B2c3x" do not.
bool IsTemporaryOf(const std::string& prefix, const std::string& name) {
  if (name.size() != prefix.size() + kTemporaryTailLength || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// The temporary takes the old file's permission bits, owner and kept attributes before the bytes
// are written, synced and renamed over path. Readers therefore see the whole old file or the whole
// new one. On a failed write, sync or rename the temporary is unlinked.
bool Replace(const std::string& path, int old, const struct stat& status, const std::string& bytes) {
  // mkostemp fills in the trailing XXXXXX in place, which is why the mutable data() buffer is
  // passed.
  std::string temporary = FolderOf(path) + "/" + TemporaryPrefix(path) + kTemporaryTail;
  UniqueFd file(mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) return FailWith(errno, path);
  // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
  fchmod(file.get(), status.st_mode & 07777);
  // Only root may give it to another owner; otherwise the rewrite is ours, as a new file would be.
  [[maybe_unused]] int owned = fchown(file.get(), status.st_uid, status.st_gid);
  CopyKeptAttributes(old, file.get(), true);
  if (!WriteAll(file.get(), bytes) || fdatasync(file.get()) != 0 || rename(temporary.c_str(), path.c_str()) != 0) {
    // errno is saved before unlink can overwrite it.
    int error = errno;
    unlink(temporary.c_str());
    return FailWith(error, path);
  }
  return true;
}

bool Create(const std::string& path, const std::string& bytes) {
  // O_EXCL fails rather than overwrite a file that appeared at path; the mode 0666 is narrowed by
  // the umask. A failed write or sync removes the partial file.
  UniqueFd file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (file.get() < 0) return FailWith(errno, path);
  if (!WriteAll(file.get(), bytes) || fdatasync(file.get()) != 0) {
    int error = errno;
    unlink(path.c_str());
    return FailWith(error, path);
  }
  return true;
}

// The regular files of the folder named as temporaries of path.
std::vector<std::string> TemporariesIn(int folder, const std::string& path) {
  std::vector<std::string> names;
  // Opening "." relative to folder gives a second descriptor that fdopendir can own, while folder
  // stays open for the caller.
  UniqueFd listing(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  DIR* directory = listing.get() < 0 ? nullptr : fdopendir(listing.get());
  // A folder that cannot be listed yields no names rather than an error.
  if (!directory) return names;
  listing.release();  // closedir closes it
  const std::string prefix = TemporaryPrefix(path);
  while (const dirent* entry = readdir(directory)) {
    struct stat status {};
    // AT_SYMLINK_NOFOLLOW keeps links and other non-regular entries out even when their names
    // match.
    if (IsTemporaryOf(prefix, entry->d_name) && fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode)) {
      names.push_back(entry->d_name);
    }
  }
  closedir(directory);
  return names;
}

}  // namespace

bool ReadIniFile(const std::string& path, IniDocument& document) {
  std::string bytes;
  // document is assigned only after a successful read.
  if (!ReadWholeFile(path, bytes)) return false;
  document = IniDocument::Parse(bytes);
  return true;
}

// Because the edit runs under the folder lock, concurrent edits of one file take turns and none
// loses another's change.
bool EditIniFile(const std::string& given, const std::function<void(IniDocument&)>& edit) {
  std::string path = Resolved(given);
  UniqueFd folder(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!LockFolder(path, folder)) return false;

  // A folder or a named pipe in the file's place is refused (access denied) without waiting.
  UniqueFd old = posix::OpenRegularFileForReading(path.c_str());
  // ENOENT means there is no file yet: the edit starts from an empty document and its result is
  // created.
  if (old.get() < 0 && errno != ENOENT) return FailWith(errno, path);
  struct stat status {};
  std::string before;
  // status is filled only for an existing file; it supplies Replace's mode and owner.
  if (old.get() >= 0 && (fstat(old.get(), &status) != 0 || !ReadAll(old.get(), before))) return FailWith(errno, path);

  IniDocument document = IniDocument::Parse(before);
  edit(document);
  std::string after = document.Bytes();
  if (after == before) return true;
  if (old.get() < 0) return Create(path, after);
  // A file lacking the owner's write bit is refused even though the folder would allow the rename.
  if (!(status.st_mode & S_IWUSR)) return Fail(ERROR_ACCESS_DENIED);
  return Replace(path, old.get(), status, after);
}

// Deletes temporaries of rewrites that stopped before their rename. A name already gone counts as
// removed, and any other unlink error stops the loop.
bool RemoveCutRewrites(const std::string& given) {
  std::string path = Resolved(given);
  UniqueFd folder(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!LockFolder(path, folder)) return false;
  // Writers make and rename their temporary under this lock: none is under way now.
  for (const std::string& name : TemporariesIn(folder.get(), path)) {
    if (unlinkat(folder.get(), name.c_str(), 0) != 0 && errno != ENOENT) return FailWith(errno, path);
  }
  return true;
}

}  // namespace win32_impl
