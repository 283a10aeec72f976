#include "internal/extraction_target.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "support/files/directory_creation.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr mode_t kFolderMode = 0777;

// The parts of a relative path, without empty and "." parts. ".." never reaches here (entry
// names with it are refused first); it is refused again rather than walked.
bool SplitComponents(const std::string& relative, std::vector<std::string>& parts) {
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find_first_of("/\\", start);
    if (end == std::string::npos) end = relative.size();
    const std::string part = relative.substr(start, end - start);
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  return true;
}

// The folder below parent, made when missing; O_NOFOLLOW turns a link into ELOOP.
posix::UniqueFd OpenChildFolder(int parent, const std::string& name) {
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  posix::UniqueFd child(openat(parent, name.c_str(), kFlags));
  if (child || errno != ENOENT) return child;
  if (mkdirat(parent, name.c_str(), kFolderMode) != 0 && errno != EEXIST) return child;
  return posix::UniqueFd(openat(parent, name.c_str(), kFlags));
}

// The folder that holds the last of the parts, walked from root.
posix::UniqueFd WalkFolders(int root, const std::vector<std::string>& parts, std::size_t count) {
  posix::UniqueFd current(fcntl(root, F_DUPFD_CLOEXEC, 0));
  for (std::size_t i = 0; current && i < count; ++i) current = OpenChildFolder(current.get(), parts[i]);
  return current;
}

}  // namespace

ExtractionTarget::ExtractionTarget(const std::string& nativeFolder) {
  if (nativeFolder.empty()) return;
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  folder_.reset(open(nativeFolder.c_str(), kFlags));
  if (folder_) return;
  CreateDirectoryTree(Utf8ToWide(nativeFolder));
  folder_.reset(open(nativeFolder.c_str(), kFlags));
}

bool ExtractionTarget::MakeFolders(const std::string& relative) const {
  std::vector<std::string> parts;
  if (!valid() || !SplitComponents(relative, parts)) return false;
  return WalkFolders(folder_.get(), parts, parts.size()).valid();
}

posix::UniqueFd ExtractionTarget::CreateFile(const std::string& relative, bool writeThrough, mode_t mode) const {
  std::vector<std::string> parts;
  if (!valid() || !SplitComponents(relative, parts) || parts.empty()) return posix::UniqueFd();
  const posix::UniqueFd parent = WalkFolders(folder_.get(), parts, parts.size() - 1);
  if (!parent) return posix::UniqueFd();
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | (writeThrough ? O_DSYNC : 0);
  return posix::UniqueFd(openat(parent.get(), parts.back().c_str(), flags, mode));
}

}  // namespace GAMELAUNCHER
