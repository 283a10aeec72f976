/*
 * Opens a zip archive twice: a read-only descriptor for the raw data and a minizip handle for the
 * central directory. When minizip cannot open the file, the constructor checks whether the file is
 * only an end-of-directory record plus its comment, the form a zip with no entries takes. Such a
 * file is marked empty, so callers can tell it from a damaged archive.
 */
#include "internal/zip_archive_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "posix/file_reading.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kMaxCommentSize = 0xFFFF;
constexpr unsigned char kEndSignature[] = {0x50, 0x4b, 0x05, 0x06};

std::uint32_t LittleEndian(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  // Bytes are taken from the highest address down, so the bytes 0x34, 0x12 yield 0x1234.
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

// The file is an end record alone (with its comment): no entries and no directory.
bool HoldsOnlyAnEndRecord(int file) {
  struct stat status {};
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  const auto size = static_cast<std::size_t>(status.st_size);
  // The record must start the file, so the size can only be the 22 record bytes plus a comment of
  // 0 to 65535 bytes.
  if (size < kEndRecordSize || size > kEndRecordSize + kMaxCommentSize) return false;
  unsigned char record[kEndRecordSize] = {};
  if (pread(file, record, kEndRecordSize, 0) != static_cast<ssize_t>(kEndRecordSize)) return false;
  for (std::size_t i = 0; i < sizeof kEndSignature; ++i) {
    if (record[i] != kEndSignature[i]) return false;
  }
  const bool singleDisk = LittleEndian(record + 4, 2) == 0 && LittleEndian(record + 6, 2) == 0;
  const bool noEntries = LittleEndian(record + 8, 2) == 0 && LittleEndian(record + 10, 2) == 0;
  const bool noDirectory = LittleEndian(record + 12, 4) == 0 && LittleEndian(record + 16, 4) == 0;
  // The comment length must account for every byte after the record; for example, a 30-byte file
  // needs a comment length of 8.
  const bool commentFills = LittleEndian(record + 20, 2) == size - kEndRecordSize;
  return singleDisk && noEntries && noDirectory && commentFills;
}

}  // namespace

ZipArchiveFile::ZipArchiveFile(const std::string& nativePath) {
  if (nativePath.empty()) return;
  data_ = posix::OpenRegularFileForReading(nativePath.c_str());
  if (!data_) return;
  directory_ = unzOpen64(nativePath.c_str());
  if (!directory_) empty_ = HoldsOnlyAnEndRecord(data_.get());
}

ZipArchiveFile::~ZipArchiveFile() {
  if (directory_) unzClose(directory_);
}

}  // namespace GAMELAUNCHER
