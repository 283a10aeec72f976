/*
 * Implements the path and file helpers with POSIX calls and std::filesystem, with filesystem
 * errors taken as error codes rather than exceptions. CreateSizedFile makes the folders, tries
 * ExtendOrCut on what stands at the path, and falls back to RecreateAtSize, which removes the
 * entry and creates a new file. ReplaceFileDurably writes and syncs through posix::ReplacingFile,
 * commits it, then syncs the folder with SyncDirectory.
 */
#include "file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "posix/file_reading.h"
#include "posix/file_replacing.h"
#include "posix/unique_fd.h"
#include "support/files/native_path.h"
#include "support/text/text_conversion.h"

namespace segdl {
namespace fs = std::filesystem;

namespace {

// Only '/' splits paths here; NormalizeTargetPath alone turns '\' into it, so the other helpers
// treat '\' as part of a name.
constexpr char kSeparator = '/';
// Characters a target's file name may not hold (the launcher's packages keep to portable names).
constexpr const char* kForbiddenNameCharacters = "\"*:<>?|";

// A link at path is never written through: it fails here and is replaced by the new file below.
bool ExtendOrCut(const std::string& path, int64 size) {
  // O_NOFOLLOW makes open fail on a symbolic link, and ftruncate cuts the file or grows it with
  // zero bytes; the 0644 mode applies only when the file is new.
  posix::UniqueFd file(open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
  // The close must succeed as well, so an error reported only at close still counts as failure.
  return file && ftruncate(file.get(), static_cast<off_t>(size)) == 0 && file.close();
}

// For file systems that cannot extend a file by its size alone, and in place of whatever else
// stood at path: a new file whose last byte is written.
bool RecreateAtSize(const std::string& path, int64 size) {
  // A missing entry is no error; unlink removes a link itself, not its target, and fails on a
  // directory, which ends the attempt.
  if (unlink(path.c_str()) != 0 && errno != ENOENT) return false;
  // O_EXCL with O_NOFOLLOW fails if anything reappeared at path after the unlink, so nothing that
  // already exists is reused.
  posix::UniqueFd file(open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!file) return false;
  const char zero = 0;
  // One zero byte at offset size - 1 gives the file its length: size 100 writes offset 99; size 0
  // writes nothing and the file stays empty.
  if (size > 0 && pwrite(file.get(), &zero, 1, static_cast<off_t>(size - 1)) != 1) return false;
  struct stat status {};
  // The length is checked after the write, so a file system that did not take it reports failure.
  return fstat(file.get(), &status) == 0 && status.st_size == size && file.close();
}

}  // namespace

// "a/b/c" gives "a/b", "/c" gives "/", and "c" gives "".
std::string GetDirectory(const std::string& path) {
  size_t separator = path.rfind(kSeparator);
  if (separator == std::string::npos) return std::string();
  return separator == 0 ? std::string(1, kSeparator) : path.substr(0, separator);
}

// "a/b" gives "b", while "a/" gives "", which NormalizeTargetPath rejects.
std::string GetFileName(const std::string& path) {
  size_t separator = path.rfind(kSeparator);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

int64 GetFileSize(const std::string& path) {
  struct stat status {};
  if (path.empty() || stat(path.c_str(), &status) != 0) return -1;
  return static_cast<int64>(status.st_size);
}

bool IsReadWritable(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK | W_OK) == 0; }

bool RemoveFile(const std::string& path) { return !path.empty() && remove(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  // Only EXDEV falls back to copying over the target and removing the source; unlike rename this
  // is not atomic, and a failed removal leaves both files.
  if (errno != EXDEV) return false;
  std::error_code error;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  if (error) return false;
  fs::remove(from, error);
  return !error;
}

bool CreateSizedFile(const std::string& path, int64 size) {
  std::string dir = GetDirectory(path);
  if (!dir.empty()) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) return false;
  }
  // open with O_CREAT does not make folders, so they come first.
  return ExtendOrCut(path, size) || RecreateAtSize(path, size);
}

bool SyncDirectory(const std::string& directory) {
  // An empty directory, as GetDirectory returns for a bare name, means the current folder.
  posix::UniqueFd folder(open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return folder && fsync(folder.get()) == 0 && folder.close();
}

bool ReplaceFileDurably(const std::string& path, const std::string& bytes) {
  posix::ReplacingFile file(path, 0644);
  if (!file.valid() || !file.WriteAll(bytes.data(), bytes.size()) || fsync(file.get()) != 0 || !file.Commit()) {
    return false;
  }
  return SyncDirectory(GetDirectory(path));
}

bool ReadSmallFile(const std::string& path, size_t limit, std::string& bytes) {
  const posix::UniqueFd file = posix::OpenRegularFileForReading(path.c_str());
  struct stat status {};
  // The fstat size only screens early; the loop checks the limit again, since the file may grow
  // while it is read.
  if (!file || fstat(file.get(), &status) != 0 ||
      static_cast<size_t>(status.st_size) > limit) {
    return false;
  }
  std::string read;
  char chunk[65536];
  for (;;) {
    ssize_t count = ::read(file.get(), chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) break;
    read.append(chunk, static_cast<size_t>(count));
    if (read.size() > limit) return false;
  }
  // bytes changes only on success.
  bytes = std::move(read);
  return true;
}

bool NormalizeTargetPath(const std::string& path, std::string& absolutePath) {
  // An embedded NUL would cut the path short at the system calls.
  if (path.find('\0') != std::string::npos) return false;
  std::string slashed = path;
  std::replace(slashed.begin(), slashed.end(), '\\', kSeparator);
  const std::string name = GetFileName(slashed);
  // Only the last name is checked; folder names may hold these characters.
  if (name.empty() || name.find_first_of(kForbiddenNameCharacters) != std::string::npos) return false;
  absolutePath = GAMELAUNCHER::NativePathOf(GAMELAUNCHER::Utf8ToWide(path));
  return !absolutePath.empty();
}

}  // namespace segdl
