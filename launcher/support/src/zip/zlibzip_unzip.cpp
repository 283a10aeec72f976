/*
 * Extracts a zip archive into a folder and returns minizip-style codes, or this file's own
 * negative codes, instead of a bool. UnzipFileToFloder walks the entries in directory order and
 * extracts each one through ExtractEntry. ExtractEntry checks the name, makes folders for folder
 * entries, streams file data through ZipEntryReader into a file under the target, and then stamps
 * the file with the entry's DOS time. Progress calls are thinned for large archives, and the first
 * code other than UNZ_OK stops the walk and is returned. ExtractCurrentEntry extracts only the
 * entry minizip is positioned on.
 */
#include "support/zip/zlibzip_unzip.h"

#include <memory>
#include <new>

#include "internal/extraction_target.h"
#include "internal/native_path.h"
#include "internal/write_all.h"
#include "internal/zip_archive_file.h"
#include "internal/zip_entry_mode.h"
#include "internal/zip_entry_name.h"
#include "internal/zip_entry_reader.h"
#include "support/system/owned_handle.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace ZLIBZIP {
namespace {

constexpr int kNoBuffer = -104;
constexpr int kCannotCreate = -11;
constexpr int kWriteFailed = -1;
constexpr int kCannotOpenArchive = -1;
constexpr int kNoSummary = -2;
constexpr std::uint64_t kThinningEntries = 500;
constexpr std::uint64_t kMaxStep = 50;

// The entry's DOS time, taken as local time, becomes the file's creation and last-write time.
void RestoreFileTime(const std::string& path, uLong dosDateTime) {
  // The file is opened read-write with no sharing; when it cannot be opened, its times are left
  // unchanged.
  const OwnedHandle file(CreateFileW(AnsiToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  FILETIME local{};
  FILETIME utc{};
  // HIWORD is the DOS date and LOWORD the time, the order DosDateTimeToFileTime takes them in; the
  // same UTC value becomes the creation and last-write times, and the access time is untouched.
  if (DosDateTimeToFileTime(HIWORD(dosDateTime), LOWORD(dosDateTime), &local) &&
      LocalFileTimeToFileTime(&local, &utc)) {
    SetFileTime(file.get(), &utc, nullptr, &utc);
  }
}

int WriteEntry(ZipEntryReader& reader, int file, std::uint64_t size) {
  const std::size_t bufferSize = ExtractionBufferSize(size);
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[bufferSize]);
  if (!buffer) return kNoBuffer;
  for (;;) {
    const int read = reader.Read(buffer.get(), static_cast<unsigned>(bufferSize));
    // A result of 0 means the entry ended with its size and CRC checked, which equals UNZ_OK; a
    // negative reader code passes through unchanged.
    if (read <= 0) return read;
    if (!WriteAll(file, buffer.get(), static_cast<std::size_t>(read))) return kWriteFailed;
  }
}

int ExtractEntry(unzFile archive, int archiveFile, const std::string& destDir, const ExtractionTarget& target) {
  unz_file_info64 info{};
  std::string name;
  int code = ReadCurrentEntryInfo(archive, info, name);
  if (code != UNZ_OK) return code;
  if (!IsSafeEntryName(name)) return UNZ_BADZIPFILE;
  // An empty name, or one ending in a separator, is a folder entry: no data is read and no time is
  // set.
  if (name.empty() || name.back() == '/' || name.back() == '\\') {
    return target.MakeFolders(name) ? UNZ_OK : kCannotCreate;
  }
  ZipEntryReader reader(archive, archiveFile);
  code = reader.Open();
  if (code != UNZ_OK) return code;
  posix::UniqueFd file = target.CreateFile(name, false, FileModeOfEntry(info));
  if (!file) return kCannotCreate;
  code = WriteEntry(reader, file.get(), info.uncompressed_size);
  // A failed close replaces the code only when the write itself succeeded, so an earlier error
  // code is kept.
  if (!file.close() && code == UNZ_OK) code = kWriteFailed;
  if (code != UNZ_OK) return code;
  // The time is set by path after the descriptor is closed, with destDir joined to the name by
  // '/'.
  RestoreFileTime(destDir + "/" + name, info.dosDate);
  // The code from closing the entry in minizip becomes the entry's result.
  return reader.Close();
}

ExtractionTarget TargetOf(const std::string& destDir) { return ExtractionTarget(NativePathOf(AnsiToWide(destDir))); }

}  // namespace

int ExtractCurrentEntry(unzFile archive, int archiveFile, const std::string& destDir) {
  const ExtractionTarget target = TargetOf(destDir);
  if (!target.valid()) return kCannotCreate;
  return ExtractEntry(archive, archiveFile, destDir, target);
}

int UnzipFileToFloder(const std::string& zipPath, const std::string& destDir, UnzipProgressCallback callback,
                      void* context) {
  const ZipArchiveFile archive(NativePathOf(AnsiToWide(zipPath)));
  // An archive holding only an end record succeeds without touching the destination.
  if (archive.empty()) return UNZ_OK;
  if (!archive.valid()) return kCannotOpenArchive;
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(archive.directory(), &global) != UNZ_OK) return kNoSummary;
  const std::uint64_t count = global.number_entry;
  // With no entries the call succeeds, and the destination is neither opened nor created.
  if (count == 0) return UNZ_OK;
  const ExtractionTarget target = TargetOf(destDir);
  if (!target.valid()) return kCannotCreate;
  // The step is count/500, capped at 50. Under 1,000 entries every entry is reported; with 1,200
  // entries the step is 2, so entries 1, 3, 5 and so on are reported; from 25,000 entries the step
  // is 50.
  const std::uint64_t step = std::min(count / kThinningEntries, kMaxStep);
  const auto total = static_cast<std::uint32_t>(count);
  int code = UNZ_OK;
  for (std::uint64_t current = 1; current <= count; ++current) {
    code = ExtractEntry(archive.directory(), archive.data(), destDir, target);
    if (code != UNZ_OK) break;
    const auto number = static_cast<std::uint32_t>(current);
    // Entries are numbered from 1 for the callback, with an empty path.
    if (callback && (step <= 1 || current % step == 1)) callback(number, total, L"", context);
    // unzGoToNextFile is called only between entries, so passing the last entry is never returned
    // as an error.
    if (current < count) {
      code = unzGoToNextFile(archive.directory());
      if (code != UNZ_OK) break;
    } else if (callback) {
      // The last entry is always reported here, so with a step of 0 or 1 it is reported twice.
      callback(number, total, L"", context);
    }
  }
  return code;
}

}  // namespace ZLIBZIP
}  // namespace GAMELAUNCHER
