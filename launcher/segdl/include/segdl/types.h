// The downloader's enumerations. Their values are fixed: callers and stored settings use the
// numbers.
#pragma once

#include <cstdint>

namespace segdl {

using int64 = std::int64_t;

enum DownloadState : int { STOPPED = 0, DOWNLOADING = 1, PAUSED = 2 };

enum SlicePolicy : int { AUTO = 0, FIXED_SIZE = 1, FIXED_COUNT = 2 };

// ALWAYS verifies whenever a hash is known; WHEN_SIZE_UNKNOWN only when the remote size is
// unknown; any other value never verifies.
enum HashVerifyPolicy : int { ALWAYS = 0, WHEN_SIZE_UNKNOWN = 1 };

enum HashType : int { MD5 = 0, CRC32 = 1, SHA1 = 2, SHA256 = 3 };

// What an unfinished slice does with its bytes when the run ends; any other value keeps them.
enum UncompletedSliceSavePolicy : int { DISCARD_ALL = 0, KEEP_UNLESS_FAILED = 1 };

}  // namespace segdl
