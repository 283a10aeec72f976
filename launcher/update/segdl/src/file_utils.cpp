/*
 * Splits and joins '/'-separated paths, wraps stdio and POSIX calls so that null files and empty
 * paths come back as -1, null or false, and prepares download targets. CreateSizedFile makes the
 * folders, then sizes the file in place and only if that fails rebuilds it. RenameFile falls back
 * to copy-and-remove when source and target are on different file systems.
 */
#include "file_utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace segdl {
namespace fs = std::filesystem;

namespace {

constexpr char kSeparator = '/';
// Characters a target's file name may not hold (the launcher's packages keep to portable names).
constexpr const char* kForbiddenNameCharacters = "\"*:<>?\\|";

// Opening without O_TRUNC keeps the existing bytes; ftruncate then cuts the file past the size or
// zero-fills it up to the size.
bool ExtendOrCut(const std::string& path, int64 size) {
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool sized = ftruncate(fd, static_cast<off_t>(size)) == 0;
  close(fd);
  return sized;
}

// "wb+" empties the file, so earlier bytes are lost. Writing one zero byte at size-1 sets the
// length, e.g. size 4096 writes offset 4095. Size 0 only flushes the empty file.
bool RecreateAtSize(const std::string& path, int64 size) {
  FILE* file = OpenFile(path, "wb+");
  if (!file) return false;
  bool sized = false;
  if (size == 0) {
    sized = fflush(file) == 0;
  } else if (SeekFile(file, size - 1, SEEK_SET) == 0 && fputc(0, file) != EOF && fflush(file) == 0) {
    sized = GetFileSize(file) == size;
  }
  CloseFile(file);
  return sized;
}

}  // namespace

std::string GetDirectory(const std::string& path) {
  // For example, "a/b/c.bin" gives "a/b", and "/c.bin" gives an empty string because the separator
  // sits at index 0.
  size_t separator = path.rfind(kSeparator);
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

std::string GetFileName(const std::string& path) {
  size_t separator = path.rfind(kSeparator);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == kSeparator ? dir + name : dir + kSeparator + name;
}

FILE* OpenFile(const std::string& path, const std::string& mode) {
  if (path.empty() || mode.empty()) return nullptr;
  return fopen(path.c_str(), mode.c_str());
}

void CloseFile(FILE* file) {
  if (file) fclose(file);
}

int SeekFile(FILE* file, int64 offset, int origin) {
  if (!file) return -1;
  return fseeko(file, static_cast<off_t>(offset), origin);
}

int64 GetFileSize(FILE* file) {
  if (!file || fseeko(file, 0, SEEK_END) != 0) return -1;
  return static_cast<int64>(ftello(file));
}

int64 GetFileSize(const std::string& path) {
  FILE* file = OpenFile(path, "rb");
  if (!file) return -1;
  int64 size = GetFileSize(file);
  CloseFile(file);
  return size;
}

bool IsReadWritable(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK | W_OK) == 0; }

bool RemoveFile(const std::string& path) { return !path.empty() && remove(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  // Only a cross-device rename is retried by copying; any other error returns false. A copy whose
  // source cannot be removed afterwards also reports false, even though the target has been
  // written.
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
  return ExtendOrCut(path, size) || RecreateAtSize(path, size);
}

bool NormalizeTargetPath(const std::string& path, std::string& absolutePath) {
  std::string name = GetFileName(path);
  // Only the last path component is checked, so these characters pass in directory names.
  if (name.empty() || name.find_first_of(kForbiddenNameCharacters) != std::string::npos) return false;
  std::error_code error;
  fs::path absolute = fs::absolute(fs::path(path), error);
  if (error) return false;
  // lexically_normal folds "." and ".." without touching the disk; absolutePath is left unchanged
  // on any failure.
  absolutePath = absolute.lexically_normal().string();
  return true;
}

}  // namespace segdl
