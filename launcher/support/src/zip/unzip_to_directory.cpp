/*
 * Extracts every entry of a zip archive into a destination folder, one entry at a time, in the
 * archive's directory order. A file holding only an end record counts as an empty archive and
 * succeeds. Each entry name is checked first. A folder entry becomes folders under the
 * destination, and a file entry is streamed through ZipEntryReader into a file that
 * ExtractionTarget creates. The first failure stops the loop and returns false. The plain form
 * reports progress through a callback; the traced form instead prints each entry's name, extra
 * field and comment.
 */
#include "support/zip/unzip_to_directory.h"

#include <cstdio>
#include <memory>
#include <new>

#include "internal/extraction_target.h"
#include "internal/native_path.h"
#include "internal/write_all.h"
#include "internal/zip_archive_file.h"
#include "internal/zip_entry_mode.h"
#include "internal/zip_entry_name.h"
#include "internal/zip_entry_reader.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr uLong kFolderAttributes = 0x10;
constexpr uLong kTraceFieldBytes = 260;

bool IsFolderEntry(const unz_file_info64& info, const std::wstring& name) {
  // This is an equality test, not a bit test: an entry whose attributes carry other bits counts as
  // a folder only when its name ends in a slash.
  return info.external_fa == kFolderAttributes || (!name.empty() && name.back() == L'/');
}

void TraceEntry(unzFile archive, const std::string& name) {
  unz_file_info64 info{};
  char extra[kTraceFieldBytes] = {};
  char comment[kTraceFieldBytes] = {};
  // Each buffer is zero-filled and offered one byte short, so the printed text stays terminated
  // even when it is truncated.
  unzGetCurrentFileInfo64(archive, &info, nullptr, 0, extra, kTraceFieldBytes - 1, comment, kTraceFieldBytes - 1);
  std::printf("ZipName: %sExtra: %sComm: %s\n", name.c_str(), extra, comment);
}

bool WriteFileEntry(const ZipArchiveFile& archive, const unz_file_info64& info, const ExtractionTarget& target,
                    const std::string& name) {
  ZipEntryReader reader(archive.directory(), archive.data());
  if (reader.Open() != UNZ_OK) return false;
  posix::UniqueFd file = target.CreateFile(name, true, FileModeOfEntry(info));
  if (!file) return false;
  // The buffer size follows the entry's declared size, clamped between 8 bytes and 10 MiB by
  // ExtractionBufferSize.
  const std::size_t bufferSize = ExtractionBufferSize(info.uncompressed_size);
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[bufferSize]);
  bool written = buffer != nullptr;
  while (written) {
    const int read = reader.Read(buffer.get(), static_cast<unsigned>(bufferSize));
    // Read returns 0 only after the entry's size and CRC have been checked, and a negative code on
    // failure, so only 0 counts as a complete write.
    if (read <= 0) {
      written = read == 0;
      break;
    }
    written = WriteAll(file.get(), buffer.get(), static_cast<std::size_t>(read));
  }
  // The file is closed even after a failed write, and a failed close also fails the entry.
  return file.close() && written;
}

bool Unzip(const std::wstring& zipPath, const std::wstring& destDir, UnzipProgressCallback callback, void* context,
           bool traced) {
  if (traced) std::printf("Start unpacking the package... \n");
  const ZipArchiveFile archive(NativePathOf(zipPath));
  // An archive holding only an end record extracts nothing and does not create the destination.
  if (archive.empty()) {
    std::printf("End unpacking the package... \n");
    return true;
  }
  if (!archive.valid()) return false;
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(archive.directory(), &global) != UNZ_OK) {
    if (traced) std::printf("The number of compressed package files is  %llu\n", 0ULL);
    return false;
  }
  const std::uint64_t count = global.number_entry;
  // With no entries the destination is neither opened nor created; the target is then invalid, and
  // the count == 0 test excuses that.
  const ExtractionTarget target(count == 0 ? std::string() : NativePathOf(destDir));
  bool ok = count == 0 || target.valid();
  for (std::uint64_t index = 0; ok && index < count; ++index) {
    unz_file_info64 info{};
    std::string stored;
    // A name that could leave the destination (a leading slash, a colon or a '..' part) stops the
    // whole extraction.
    if (ReadCurrentEntryInfo(archive.directory(), info, stored) != UNZ_OK || !IsSafeEntryName(stored)) {
      ok = false;
      break;
    }
    if (traced) TraceEntry(archive.directory(), stored);
    const std::wstring name = Utf8ToWide(stored);
    if (IsFolderEntry(info, name)) {
      if (!traced) std::printf("CreateMultipleDirectory\n");
      ok = target.MakeFolders(WideToUtf8(name));
    } else {
      // Only file entries are reported, with a zero-based index and the destination joined to the
      // entry name; folder entries are not reported.
      if (callback)
        callback(static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(count), destDir + name, context);
      ok = WriteFileEntry(archive, info, target, WideToUtf8(name));
    }
    // The loop moves to the next entry only after the current one succeeds.
    if (ok) unzGoToNextFile(archive.directory());
  }
  if (ok) std::printf("End unpacking the package... \n");
  return ok;
}

}  // namespace

bool UnzipToDirectory(const std::wstring& zipPath, const std::wstring& destDir, UnzipProgressCallback callback,
                      void* context) {
  return Unzip(zipPath, destDir, callback, context, false);
}

bool UnzipToDirectoryTraced(const std::wstring& zipPath, const std::wstring& destDir) {
  return Unzip(zipPath, destDir, nullptr, nullptr, true);
}

unzFile OpenZipW(const std::wstring& path) {
  const std::string native = NativePathOf(path);
  return native.empty() ? nullptr : unzOpen64(native.c_str());
}

}  // namespace GAMELAUNCHER
