// Digests of a whole file (MD5, CRC-32, SHA-1, SHA-256) as lower-case hex, read in chunks and
// stopped early when the download is stopped.
#pragma once

#include <string>

#include "options.h"
#include "segdl/result.h"
#include "segdl/types.h"

namespace segdl {

// Reads the open descriptor from offset 0 (its position stays). An invalid descriptor or an
// unknown type gives CALCULATE_HASH_FAILED and reads nothing; a stop gives CANCELED. The text
// changes only on success.
Result ComputeDigest(int fd, HashType type, Options* options, std::string& text);
// The same for a path, opened for reading and closed again.
Result ComputeDigest(const std::string& path, HashType type, Options* options, std::string& text);

}  // namespace segdl
