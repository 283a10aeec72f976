// The time and size limits of a download, with the values the launcher runs with; tests shorten
// them.
#pragma once

namespace segdl {

struct Limits {
  // How often a running download writes its caches to the data file and records them in the index.
  int index_write_interval_ms = 10000;
  // A request that receives nothing for this long fails: the file-information request counts a
  // failed attempt, a slice a failed transfer (retried up to its limit).
  int stall_timeout_ms = 30000;
  // A running slice is split for an idle connection only while it awaits at least twice this
  // many bytes: below that a new request costs about what it saves.
  int min_split_bytes = 1024 * 1024;
  // A download whose size the server does not tell may fill its data file only while the volume
  // keeps this many bytes free, and never past unknown_size_limit bytes (-1: no bound but the free
  // space). Past either it fails for good, and its data file is removed.
  long long unknown_size_free_margin = 512LL * 1024 * 1024;
  long long unknown_size_limit = -1;
};

}  // namespace segdl
