// Writing zip archives with minizip: Deflate at zlib's default level, no time stamps,
// attributes, extra fields, comments, password or Zip64.
#pragma once

#include <zip.h>

#include <string>
#include <vector>

namespace GAMELAUNCHER {

// Creates (or replaces) the archive and adds every file in list order, each under its name
// without folders (the text after the last '/' or '\'), so two files of one name give two
// entries of that name. Paths are texts of the ANSI code page. Returns 0 and prints
// "%zu files added to zip file '%s'.\n" on the standard output; at the first failure prints
// one message on the standard error and returns 1, leaving the archive as far as it was written.
int ZipFiles(const char* archivePath, const std::vector<std::string>& files);
// Creates the archive's folder when missing, then a new archive; null on failure.
zipFile OpenZipForWrite(std::wstring archivePath);
// Adds the file's bytes under entryName, or, with a null path, an empty folder entry
// entryName + "/". A file that cannot be opened gives an empty entry. Returns minizip's result of
// closing the entry (ZIP_OK on success).
int AddFileToZip(zipFile archive, const char* entryName, const wchar_t* path);
// Closes the archive without a comment; nothing for null.
void CloseZip(zipFile archive);

}  // namespace GAMELAUNCHER
