/*
 * Maps a request name to an open regular file under a folder. The name is percent-decoded and its
 * segments checked. The folder and the full path then go through realpath, so links are followed
 * before the prefix test. Finally the file is opened and checked again through its descriptor.
 */
#include "folder_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "url_text.h"

namespace services {
namespace {

// True when name splits at '/' into only non-empty segments other than "." and ".."; "a//b", "/a"
// and "a/" each hold an empty segment and fail.
bool SegmentsStayInside(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  size_t start = 0;
  for (;;) {
    const size_t slash = name.find('/', start);
    const std::string segment = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

struct FreeDeleter {
  void operator()(char* text) const { std::free(text); }
};

// The path with every link followed; empty when some part of it is not there.
std::string Resolved(const std::string& path) {
  // Given no buffer, realpath allocates one with malloc, hence the free deleter.
  const std::unique_ptr<char, FreeDeleter> resolved(realpath(path.c_str(), nullptr));
  return resolved ? std::string(resolved.get()) : std::string();
}

}  // namespace

std::optional<FolderFile> OpenInFolder(const std::string& folder, const std::string& name) {
  const std::optional<std::string> decoded = PercentDecoded(name, false);
  if (!decoded || !SegmentsStayInside(*decoded)) return std::nullopt;
  const std::string root = Resolved(folder);
  const std::string path = Resolved(folder + "/" + *decoded);
  if (root.empty() || path.empty()) return std::nullopt;
  // The trailing slash keeps "/srv/data2/x" from passing as inside "/srv/data"; a root of "/"
  // already ends in one.
  const std::string inside = root == "/" ? root : root + "/";
  if (path.compare(0, inside.size(), inside) != 0) return std::nullopt;
  // Only a regular file is opened: opening a FIFO would wait for a writer.
  struct stat named {};
  if (stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return std::nullopt;
  // The stat above may see another file than the one opened, so O_NOFOLLOW, O_NONBLOCK and the
  // fstat below judge the file actually opened.
  posix::UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat opened {};
  if (!file || fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return std::nullopt;
  return FolderFile{std::move(file), static_cast<std::uint64_t>(opened.st_size)};
}

}  // namespace services
