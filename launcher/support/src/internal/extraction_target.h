// The folder an archive is extracted into. Entry paths are walked from it one component at a
// time and never through a symbolic link, so a link already in the folder (or one an earlier entry
// left there) cannot carry a write outside it.
#pragma once

#include <sys/types.h>

#include <string>

#include "posix/unique_fd.h"

namespace GAMELAUNCHER {

class ExtractionTarget {
 public:
  // Opens the native folder, creating it with its parents when missing. The folder itself may be
  // reached through links: it is the caller's choice.
  explicit ExtractionTarget(const std::string& nativeFolder);

  bool valid() const { return folder_.valid(); }

  // Every folder of the relative path ('/' and '\' both separate); false when a component is a
  // link, is not a folder, or cannot be made.
  bool MakeFolders(const std::string& relative) const;
  // Opens the file for writing, emptied, creating it and the folders above it; invalid when a
  // component is a link or anything cannot be made. writeThrough: each write reaches the disk
  // before it returns. A file made here gets the mode (less the umask); one that was there keeps its
  // own.
  posix::UniqueFd CreateFile(const std::string& relative, bool writeThrough, mode_t mode) const;

 private:
  posix::UniqueFd folder_;
};

}  // namespace GAMELAUNCHER
