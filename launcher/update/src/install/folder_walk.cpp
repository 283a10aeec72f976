/*
 * Opens folders below a root descriptor one path name at a time with openat and O_NOFOLLOW, so no
 * link on the way is followed. Walk duplicates the root and steps through the names with a given
 * opener. OpenFolderBelow only opens folders, while MakeFolderBelow also makes missing folders and
 * replaces links with folders.
 */
#include "folder_walk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace GAMELAUNCHER {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr mode_t kFolderMode = 0777;

bool IsLink(int parent, const char* name) {
  struct stat status {};
  return ::fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

posix::UniqueFd MakeChildFolder(int parent, const char* name) {
  posix::UniqueFd child(::openat(parent, name, kFolderFlags));
  if (child) return child;
  // With O_NOFOLLOW a link gives ELOOP, or ENOTDIR on the O_DIRECTORY check; only a confirmed link
  // is unlinked. Any other error except ENOENT fails.
  if (errno == ELOOP || (errno == ENOTDIR && IsLink(parent, name))) {
    if (::unlinkat(parent, name, 0) != 0) return child;
  } else if (errno != ENOENT) {
    return child;
  }
  // EEXIST is accepted, and the reopen uses the same flags, so anything other than a folder in
  // that spot still fails.
  if (::mkdirat(parent, name, kFolderMode) != 0 && errno != EEXIST) return child;
  return posix::UniqueFd(::openat(parent, name, kFolderFlags));
}

template <class OpenChild>
posix::UniqueFd Walk(int root, const std::filesystem::path& relative, OpenChild openChild) {
  // A duplicate is walked, so replacing current never closes the caller's root.
  posix::UniqueFd current(::fcntl(root, F_DUPFD_CLOEXEC, 0));
  for (const std::filesystem::path& name : relative) {
    // Once an open fails, the remaining names are skipped and the invalid descriptor is returned.
    if (!current) break;
    // Empty names come from a trailing separator; ".." anywhere invalidates the whole walk.
    if (name.empty() || name == ".") continue;
    if (name == "..") return posix::UniqueFd();
    current = openChild(current.get(), name.c_str());
  }
  return current;
}

}  // namespace

posix::UniqueFd OpenFolder(const std::filesystem::path& folder) {
  return posix::UniqueFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

posix::UniqueFd OpenFolderBelow(int root, const std::filesystem::path& relative) {
  return Walk(root, relative,
              [](int parent, const char* name) { return posix::UniqueFd(::openat(parent, name, kFolderFlags)); });
}

posix::UniqueFd MakeFolderBelow(int root, const std::filesystem::path& relative) {
  return Walk(root, relative, MakeChildFolder);
}

}  // namespace GAMELAUNCHER
