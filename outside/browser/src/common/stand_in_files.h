// The files a browser stand-in reads and writes: beside the library, named after it.
#pragma once

#include <string>

namespace browser_stand_in {

struct StandInFiles {
  std::string script;  // <folder>/<library name without extension>.script
  std::string record;  // <folder>/<library name without extension>.record
};

// The files of the library this code is built into.
StandInFiles FilesOfThisLibrary();

}  // namespace browser_stand_in
