// The downloader's path and file functions: stateless, usable from any thread, failures as return
// values. Paths are native UTF-8 paths with '/' as the separator.
#pragma once

#include <cstdio>
#include <string>

#include "segdl/types.h"

namespace segdl {

// The part before the last separator; empty when there is none.
std::string GetDirectory(const std::string& path);
// The part after the last separator; the whole path when there is none.
std::string GetFileName(const std::string& path);
// dir, a separator when dir is not empty and does not end with one, then name.
std::string JoinPath(const std::string& dir, const std::string& name);

// Null when the path or mode is empty or the open fails.
FILE* OpenFile(const std::string& path, const std::string& mode);
void CloseFile(FILE* file);
// -1 for a null file.
int SeekFile(FILE* file, int64 offset, int origin);
// Seeks to the end and returns the offset (the position stays there); -1 for a null file.
int64 GetFileSize(FILE* file);
// -1 when the file cannot be opened.
int64 GetFileSize(const std::string& path);
bool IsReadWritable(const std::string& path);
bool RemoveFile(const std::string& path);
// Replaces an existing target; copies when the two are on different file systems.
bool RenameFile(const std::string& from, const std::string& to);
// Makes the file exactly `size` bytes long, creating its folders; bytes below the size remain.
bool CreateSizedFile(const std::string& path, int64 size);
// Checks the file name of a target path and makes the path absolute.
bool NormalizeTargetPath(const std::string& path, std::string& absolutePath);

}  // namespace segdl
