// The downloader's path and file functions: stateless, usable from any thread, failures as return
// values. Paths are native UTF-8 paths with '/' as the separator, except the target a caller
// names, which NormalizeTargetPath takes the launcher's way (drive letters, backslashes).
#pragma once

#include <string>

#include "segdl/types.h"

namespace segdl {

// The part before the last separator ("/" for a name in the root folder); empty when there is none.
std::string GetDirectory(const std::string& path);
// The part after the last separator; the whole path when there is none.
std::string GetFileName(const std::string& path);

// -1 when the file cannot be read.
int64 GetFileSize(const std::string& path);
bool IsReadWritable(const std::string& path);
bool RemoveFile(const std::string& path);
// Replaces an existing target; copies when the two are on different file systems.
bool RenameFile(const std::string& from, const std::string& to);
// Makes the file exactly `size` bytes long, creating its folders; bytes below the size remain. A
// link or anything else that is no regular file at path is replaced by a new file.
bool CreateSizedFile(const std::string& path, int64 size);
// Makes the folder's entries (a rename, a new file) survive a power cut.
bool SyncDirectory(const std::string& directory);
// Replaces the file with `bytes` so that a crash at any moment leaves the old file or the new one,
// whole: a new file beside it is written and synced, renamed over it, and the folder synced. A
// link at path is replaced, never written through.
bool ReplaceFileDurably(const std::string& path, const std::string& bytes);
// The whole file, when it can be read and holds at most `limit` bytes.
bool ReadSmallFile(const std::string& path, size_t limit, std::string& bytes);

// Checks the file name of a target path and makes the path absolute and native, through the
// platform's path rules: '\' separates names as '/' does, and drive letters map through the
// drive table.
bool NormalizeTargetPath(const std::string& path, std::string& absolutePath);

}  // namespace segdl
