// The time limits of a download, with the values the launcher runs with; tests shorten them.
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
};

}  // namespace segdl
