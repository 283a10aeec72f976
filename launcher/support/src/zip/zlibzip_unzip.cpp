#include "support/zip/zlibzip_unzip.h"

#include <cstdio>
#include <memory>
#include <new>

#include "internal/native_path.h"
#include "support/files/directory_creation.h"
#include "support/text/text_conversion.h"
#include "windows.h"
#include "internal/zip_entry_name.h"
#include "internal/zip_entry_reader.h"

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

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The folder chain above the file, then the file again.
File CreateOutput(const std::string& path, std::size_t fileStart) {
  const std::wstring wide = AnsiToWide(path);
  File file(OpenNativeFile(wide, "wb"));
  if (file || fileStart == 0) return file;
  CreateDirectoryTree(AnsiToWide(path.substr(0, fileStart)));
  return File(OpenNativeFile(wide, "wb"));
}

// The entry's DOS time, taken as local time, becomes the file's creation and last-write time.
void RestoreFileTime(const std::string& path, uLong dosDateTime) {
  HANDLE file = CreateFileW(AnsiToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  FILETIME local{};
  FILETIME utc{};
  if (DosDateTimeToFileTime(HIWORD(dosDateTime), LOWORD(dosDateTime), &local) &&
      LocalFileTimeToFileTime(&local, &utc)) {
    SetFileTime(file, &utc, nullptr, &utc);
  }
  CloseHandle(file);
}

int WriteEntry(ZipEntryReader& reader, std::FILE* file, std::uint64_t size) {
  const std::size_t bufferSize = ExtractionBufferSize(size);
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[bufferSize]);
  if (!buffer) return kNoBuffer;
  for (;;) {
    const int read = reader.Read(buffer.get(), static_cast<unsigned>(bufferSize));
    if (read <= 0) return read;
    if (std::fwrite(buffer.get(), static_cast<std::size_t>(read), 1, file) != 1) return kWriteFailed;
  }
}

}  // namespace

int ExtractCurrentEntry(unzFile archive, const std::string& destDir) {
  unz_file_info64 info{};
  std::string name;
  int code = ReadCurrentEntryInfo(archive, info, name);
  if (code != UNZ_OK) return code;
  if (!IsSafeEntryName(name)) return UNZ_BADZIPFILE;
  const std::string path = destDir + "/" + name;
  const std::size_t fileStart = path.find_last_of("/\\") + 1;
  if (fileStart == path.size()) {
    CreateDirectoryW(AnsiToWide(path).c_str(), nullptr);
    return UNZ_OK;
  }
  ZipEntryReader reader(archive);
  code = reader.Open();
  if (code != UNZ_OK) return code;
  File file = CreateOutput(path, fileStart);
  if (!file) return kCannotCreate;
  code = WriteEntry(reader, file.get(), info.uncompressed_size);
  file.reset();
  if (code != UNZ_OK) return code;
  RestoreFileTime(path, info.dosDate);
  return reader.Close();
}

int UnzipFileToFloder(const std::string& zipPath, const std::string& destDir, UnzipProgressCallback callback,
                      void* context) {
  const std::string native = NativePathOf(AnsiToWide(zipPath));
  unzFile archive = native.empty() ? nullptr : unzOpen64(native.c_str());
  if (!archive) return kCannotOpenArchive;
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(archive, &global) != UNZ_OK) {
    unzClose(archive);
    return kNoSummary;
  }
  const std::uint64_t count = global.number_entry;
  const std::uint64_t step = std::min(count / kThinningEntries, kMaxStep);
  const auto total = static_cast<std::uint32_t>(count);
  int code = UNZ_OK;
  for (std::uint64_t current = 1; current <= count; ++current) {
    code = ExtractCurrentEntry(archive, destDir);
    if (code != UNZ_OK) break;
    const auto number = static_cast<std::uint32_t>(current);
    if (callback && (step <= 1 || current % step == 1)) callback(number, total, L"", context);
    if (current < count) {
      code = unzGoToNextFile(archive);
      if (code != UNZ_OK) break;
    } else if (callback) {
      callback(number, total, L"", context);
    }
  }
  unzClose(archive);
  return code;
}

}  // namespace ZLIBZIP
}  // namespace GAMELAUNCHER
