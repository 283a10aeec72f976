// The mode a file extracted from an archive is made with: the entry's own permission bits when it
// was made on Unix (an executable stays executable), else read and write for all (less the umask).
#pragma once

#include <sys/types.h>

#include <unzip.h>

namespace GAMELAUNCHER {

mode_t FileModeOfEntry(const unz_file_info64& info);

}  // namespace GAMELAUNCHER
