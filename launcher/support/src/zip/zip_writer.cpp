/*
 * Writes zip archives through minizip in two ways. ZipFiles creates an archive, adds each listed
 * file whole under its base name, prints the first failure to stderr and returns 1. AddFileToZip
 * adds one entry to an archive opened by OpenZipForWrite, either streaming a file in blocks or,
 * with no path, writing an empty folder entry; CloseZip finishes the archive. Every entry is
 * deflated at the default level with zeroed file info and no extra fields.
 */
#include "support/zip/zip_writer.h"

#include <cstdio>
#include <memory>
#include <new>

#include "internal/native_path.h"
#include "support/files/directory_creation.h"
#include "support/files/file_existence.h"
#include "support/files/path_text.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenForReading(const std::wstring& path) { return File(OpenNativeFile(path, "rb")); }

// Only the part after the last slash or backslash names the entry, so 'a/b/c.txt' becomes 'c.txt'.
// Two files with the same base name in different folders get the same entry name.
std::string EntryNameOf(const std::string& path) {
  std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int OpenEntry(zipFile archive, const char* name) {
  zip_fileinfo info{};
  return zipOpenNewFileInZip(archive, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
}

zipFile OpenArchive(const std::wstring& path) {
  std::string native = NativePathOf(path);
  return native.empty() ? nullptr : zipOpen64(native.c_str(), APPEND_STATUS_CREATE);
}

// Adds one file as one entry; false after printing the failure (the archive stays open).
bool AddWholeFile(zipFile archive, const std::string& path) {
  File file = OpenForReading(AnsiToWide(path));
  if (!file) {
    std::fprintf(stderr, "Failed to open file '%s'\n", path.c_str());
    return false;
  }
  // The size comes from seeking to the end; a failed seek or tell leaves -1, and no buffer is
  // allocated below.
  long size = std::fseek(file.get(), 0, SEEK_END) == 0 ? std::ftell(file.get()) : -1;
  std::fseek(file.get(), 0, SEEK_SET);
  // An empty file gets a one-byte buffer and reads nothing into it.
  std::unique_ptr<char[]> data(size < 0 ? nullptr : new (std::nothrow) char[static_cast<std::size_t>(size) + 1]);
  if (!data) {
    std::fprintf(stderr, "Failed to allocate memory for file '%s'\n", path.c_str());
    return false;
  }
  auto length = static_cast<std::size_t>(size);
  // An empty file skips fread, whose item count would then be 0 rather than 1.
  if (length > 0 && std::fread(data.get(), length, 1, file.get()) != 1) {
    std::fprintf(stderr, "Failed to read file '%s'\n", path.c_str());
    return false;
  }
  // The source file is closed before the entry is opened, because its whole contents are already
  // in memory.
  file.reset();
  if (int result = OpenEntry(archive, EntryNameOf(path).c_str()); result != ZIP_OK) {
    std::fprintf(stderr, "Failed to add file to zip: %d\n", result);
    return false;
  }
  if (int result = zipWriteInFileInZip(archive, data.get(), static_cast<unsigned>(length)); result != ZIP_OK) {
    std::fprintf(stderr, "Failed to write file to zip: %d\n", result);
    return false;
  }
  if (int result = zipCloseFileInZip(archive); result != ZIP_OK) {
    std::fprintf(stderr, "Failed to close file in zip: %d\n", result);
    return false;
  }
  return true;
}

}  // namespace

int ZipFiles(const char* archivePath, const std::vector<std::string>& files) {
  const std::string shown = archivePath ? archivePath : "";
  zipFile archive = OpenArchive(AnsiToWide(shown));
  if (!archive) {
    std::fprintf(stderr, "Failed to open zip file '%s'\n", shown.c_str());
    return 1;
  }
  for (const std::string& path : files) {
    if (!AddWholeFile(archive, path)) {
      // On the first failure the archive is closed, which finishes the entries added so far, and
      // the result still reports failure.
      zipClose(archive, nullptr);
      return 1;
    }
  }
  if (int result = zipClose(archive, nullptr); result != ZIP_OK) {
    std::fprintf(stderr, "Failed to close zip file '%s': %d\n", shown.c_str(), result);
    return 1;
  }
  std::printf("%zu files added to zip file '%s'.\n", files.size(), shown.c_str());
  return 0;
}

zipFile OpenZipForWrite(std::wstring archivePath) {
  // The folder part of the path, up to and including the last slash after separators are
  // normalized, is created when missing. A trailing slash is dropped first; for example,
  // 'out/logs/a.zip' creates 'out/logs/'.
  if (!archivePath.empty()) {
    std::wstring folder = archivePath;
    NormalizePathSeparators(folder);
    if (!folder.empty() && folder.back() == L'/') folder.pop_back();
    std::size_t slash = folder.rfind(L'/');
    folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
    if (!DirectoryExists(folder)) CreateDirectoryTree(folder);
  }
  return OpenArchive(archivePath);
}

int AddFileToZip(zipFile archive, const char* entryName, const wchar_t* path) {
  std::string name = entryName ? entryName : "";
  // A null path means a folder entry: the name gets a trailing slash and no data is written.
  if (!path) name += '/';
  OpenEntry(archive, name.c_str());
  if (path) {
    // A file that cannot be opened leaves an entry with no data.
    if (File file = OpenForReading(path)) {
      char block[16384];
      std::size_t got = 0;
      while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) {
        zipWriteInFileInZip(archive, block, static_cast<unsigned>(got));
      }
    }
  }
  return zipCloseFileInZip(archive);
}

void CloseZip(zipFile archive) {
  if (archive) zipClose(archive, nullptr);
}

}  // namespace GAMELAUNCHER
