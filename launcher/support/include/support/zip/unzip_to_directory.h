// Extracting a whole archive with wide paths, entry names read as UTF-8: the patch update's
// routine, and the full-package update's second try. destDir must end with a separator, because
// entry names are appended to it directly. Files are written through to the disk, overwriting
// files there, with the current time.
//
// The extraction stops with false at an entry whose name could land outside destDir (absolute
// names, ".." parts, drive prefixes) and at an entry whose data does not unpack to its declared
// size and CRC. Entries extracted before a failure stay.
#pragma once

#include <unzip.h>

#include <string>

#include "support/zip/unzip_progress.h"

namespace GAMELAUNCHER {

// True when every entry was processed. Before each file entry is written the callback gets the
// 0-based index of the entry and the file's full path. Writes "CreateMultipleDirectory" for each
// folder entry and "End unpacking the package... " at the end to the standard output.
bool UnzipToDirectory(const std::wstring& zipPath, const std::wstring& destDir, UnzipProgressCallback callback,
                      void* context);
// The same without callback, tracing each entry's name, extra field and comment to the standard
// output.
bool UnzipToDirectoryTraced(const std::wstring& zipPath, const std::wstring& destDir);
// Opens an archive for reading; null when it cannot be opened.
unzFile OpenZipW(const std::wstring& path);

}  // namespace GAMELAUNCHER
