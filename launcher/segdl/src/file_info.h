// What the file-information request learns of the remote file, and how its header lines are read.
#pragma once

#include <string>
#include <string_view>

#include "segdl/types.h"

namespace segdl {

struct FileInfo {
  bool accept_ranges = true;
  int64 file_size = -1;  // -1 while unknown
  std::string content_md5;
  std::string redirect_url;
};

// Takes the header lines of every answer in order, redirects and interim answers included, each
// with its line end (CR LF or a bare LF). The size and the content MD5 are those of the last
// answer; "Accept-Ranges: none" in any answer holds for the run. A size that is not a decimal
// number within 64 bits counts as unknown.
void ReadFileInfoHeader(std::string_view line, FileInfo& info);

}  // namespace segdl
