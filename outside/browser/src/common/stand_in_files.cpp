#include "common/stand_in_files.h"

#include <dlfcn.h>

namespace browser_stand_in {
namespace {

// An address inside this library, to ask the loader which file it came from.
const char anchor = 0;

}  // namespace

StandInFiles FilesOfThisLibrary() {
  Dl_info info{};
  std::string path = dladdr(&anchor, &info) && info.dli_fname ? info.dli_fname : "";
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  std::string stem = hasExtension ? path.substr(0, dot) : path;
  return StandInFiles{stem + ".script", stem + ".record"};
}

}  // namespace browser_stand_in
