// Extracting a whole archive with narrow paths (texts of the ANSI code page), as the full-package
// update does first. Entries are written below destDir, overwriting files there; each extracted
// file gets the entry's time as its creation and last-write time.
//
// Entries are refused (UNZ_BADZIPFILE) when their names could land outside destDir (absolute
// names, ".." parts, drive prefixes), or (-11) when a symbolic link stands in their way below
// destDir, and an entry whose data does not unpack to its declared
// size (UNZ_BADZIPFILE) or CRC (UNZ_CRCERROR) fails the extraction.
#pragma once

#include <unzip.h>

#include <string>

#include "support/zip/unzip_progress.h"

namespace GAMELAUNCHER {
namespace ZLIBZIP {

// 0 on success, also for an archive of no entries; -1 when the archive cannot be opened; -2 when its entry count cannot
// be read; otherwise the first failure of an entry or of moving to the next one (see ExtractCurrentEntry). The entries
// extracted before a failure stay. The callback gets the 1-based number of the entry just extracted and an empty path:
// for every entry of an archive below 1,000 entries, else for entries 1, step + 1, 2 * step + 1, ... with step =
// min(count / 500, 50), and once more after the last entry.
int UnzipFileToFloder(const std::string& zipPath, const std::string& destDir, UnzipProgressCallback callback,
                      void* context);

// Extracts the archive's current entry to destDir + "/" + its name; a name ending with a
// separator makes that folder. archiveFile is the same archive opened for reading: the entry's
// data is read through it (minizip misses zip64 sizes here). 0, minizip's code (UNZ_CRCERROR,
// UNZ_BADZIPFILE ...), -104 when the read buffer cannot be had, -11 when the output cannot be
// created (also when a component of its path is a symbolic link: links are never followed),
// -1 when writing it fails.
int ExtractCurrentEntry(unzFile archive, int archiveFile, const std::string& destDir);

}  // namespace ZLIBZIP
}  // namespace GAMELAUNCHER
