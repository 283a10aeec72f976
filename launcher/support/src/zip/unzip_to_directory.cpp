#include "support/zip/unzip_to_directory.h"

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
namespace {

constexpr uLong kFolderAttributes = 0x10;
constexpr uLong kTraceFieldBytes = 260;

bool IsFolderEntry(const unz_file_info64& info, const std::wstring& name) {
  return info.external_fa == kFolderAttributes || (!name.empty() && name.back() == L'/');
}

// The text of the path up to and including its last separator.
std::wstring FolderPart(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"/\\");
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

void TraceEntry(unzFile archive, const std::string& name) {
  unz_file_info64 info{};
  char extra[kTraceFieldBytes] = {};
  char comment[kTraceFieldBytes] = {};
  unzGetCurrentFileInfo64(archive, &info, nullptr, 0, extra, kTraceFieldBytes - 1, comment, kTraceFieldBytes - 1);
  std::printf("ZipName: %sExtra: %sComm: %s\n", name.c_str(), extra, comment);
}

bool WriteFileEntry(unzFile archive, const unz_file_info64& info, const std::wstring& path) {
  const std::wstring folder = FolderPart(path);
  if (!folder.empty() && !PathIsDirectoryW(folder.c_str())) CreateDirectoryTree(folder);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_WRITE_THROUGH, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ZipEntryReader reader(archive);
  bool written = reader.Open() == UNZ_OK;
  const std::size_t bufferSize = ExtractionBufferSize(info.uncompressed_size);
  std::unique_ptr<char[]> buffer(written ? new (std::nothrow) char[bufferSize] : nullptr);
  written = written && buffer;
  while (written) {
    const int read = reader.Read(buffer.get(), static_cast<unsigned>(bufferSize));
    if (read <= 0) {
      written = read == 0;
      break;
    }
    const auto count = static_cast<DWORD>(read);
    DWORD done = 0;
    written = WriteFile(file, buffer.get(), count, &done, nullptr) && done == count;
  }
  CloseHandle(file);
  return written;
}

bool Unzip(const std::wstring& zipPath, const std::wstring& destDir, UnzipProgressCallback callback, void* context,
           bool traced) {
  if (traced) std::printf("Start unpacking the package... \n");
  unzFile archive = OpenZipW(zipPath);
  if (!archive) return false;
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(archive, &global) != UNZ_OK) {
    if (traced) std::printf("The number of compressed package files is  %llu\n", 0ULL);
    unzClose(archive);
    return false;
  }
  const std::uint64_t count = global.number_entry;
  bool ok = true;
  for (std::uint64_t index = 0; ok && index < count; ++index) {
    unz_file_info64 info{};
    std::string stored;
    if (ReadCurrentEntryInfo(archive, info, stored) != UNZ_OK || !IsSafeEntryName(stored)) {
      ok = false;
      break;
    }
    if (traced) TraceEntry(archive, stored);
    const std::wstring name = Utf8ToWide(stored);
    if (IsFolderEntry(info, name)) {
      if (!traced) std::printf("CreateMultipleDirectory\n");
      CreateDirectoryTree(destDir + name);
    } else {
      const std::wstring path = destDir + name;
      if (callback) callback(static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(count), path, context);
      ok = WriteFileEntry(archive, info, path);
    }
    if (ok) unzGoToNextFile(archive);
  }
  unzClose(archive);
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
