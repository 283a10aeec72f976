// The index file beside a download's data file: the magic, then one compact JSON object with
// sorted keys that records the remote file and how far each slice has come. Reading it checks
// every field, since the file outlives crashes and may have been edited: an index that does not
// describe slices inside the file exactly once is rejected as a whole.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "segdl/result.h"
#include "segdl/types.h"

namespace segdl {

constexpr const char kIndexMagic[] = "SEGDL:SEGMENTED-DOWNLOAD(2.0)";
constexpr size_t kIndexMagicLength = sizeof kIndexMagic - 1;
// Far above any index this downloader writes; a larger file is not read at all.
constexpr size_t kIndexSizeLimit = 64 * 1024 * 1024;

struct IndexSlice {
  int index = 0;
  int64 begin = 0;
  int64 end = -1;  // -1: an open range, only as the single slice of the file
  int64 capacity = 0;
};

struct IndexRecord {
  std::string content_md5;
  int64 file_size = -1;  // -1 while unknown
  std::string redirect_url;
  std::vector<IndexSlice> slices;
  std::string target_tmp_file_path;
  int64 update_time = 0;  // seconds since 1970
  std::string url;
};

// The bytes of the index file for the record.
std::string FormatIndex(const IndexRecord& record);

// Reads the bytes of an index file: SUCCESSED with the record, or INVALID_INDEX_FORMAT with the
// reason. Besides the magic and the JSON, every field must hold: numbers integral and in range,
// the time not before 1970, a known size above 0; the slices in order, each inside the file with
// begin <= end and at most its size kept, the first at 0, each next one right after the one before,
// the last ending with the file, no index twice; or, for a file without ranges or of unknown size,
// one open slice from 0.
Result ParseIndex(const std::string& bytes, IndexRecord& record, std::string& reason);

}  // namespace segdl
