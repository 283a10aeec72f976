#include "internal/zip_entry_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace GAMELAUNCHER {
namespace {

constexpr std::size_t kInputChunk = 64 * 1024;
constexpr std::uint64_t kMinBuffer = 8;
constexpr std::uint64_t kMaxBuffer = 0xA00000;  // 10 MiB
constexpr uLong kEncryptedFlag = 1;
constexpr std::uint16_t kZip64FieldId = 0x0001;
constexpr std::uint64_t kIn32BitField = 0xFFFFFFFF;

std::uint64_t LittleEndian(const std::string& bytes, std::size_t at, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The sizes that the 32-bit fields leave to the zip64 field (0x0001), in the format's order:
// uncompressed, then compressed. False when the field is missing or too short for them.
bool ApplyZip64Sizes(const std::string& extra, unz_file_info64& info) {
  const bool wantsUncompressed = info.uncompressed_size == kIn32BitField;
  const bool wantsCompressed = info.compressed_size == kIn32BitField;
  if (!wantsUncompressed && !wantsCompressed) return true;
  std::size_t at = 0;
  while (at + 4 <= extra.size()) {
    const auto id = static_cast<std::uint16_t>(LittleEndian(extra, at, 2));
    const std::size_t length = LittleEndian(extra, at + 2, 2);
    const std::size_t body = at + 4;
    if (body + length > extra.size()) return false;
    if (id == kZip64FieldId) {
      const std::size_t needed = (wantsUncompressed ? 8 : 0) + (wantsCompressed ? 8 : 0);
      if (length < needed) return false;
      std::size_t field = body;
      if (wantsUncompressed) {
        info.uncompressed_size = LittleEndian(extra, field, 8);
        field += 8;
      }
      if (wantsCompressed) info.compressed_size = LittleEndian(extra, field, 8);
      return true;
    }
    at = body + length;
  }
  return false;
}

}  // namespace

int ReadCurrentEntryInfo(unzFile archive, unz_file_info64& info, std::string& name) {
  int code = unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0);
  if (code != UNZ_OK) return code;
  std::string buffer(info.size_filename + 1, '\0');
  std::string extra(info.size_file_extra, '\0');
  code = unzGetCurrentFileInfo64(archive, &info, buffer.data(), static_cast<uLong>(buffer.size()), extra.data(),
                                 static_cast<uLong>(extra.size()), nullptr, 0);
  if (code != UNZ_OK) return code;
  if (!ApplyZip64Sizes(extra, info)) return UNZ_BADZIPFILE;
  name = buffer.c_str();
  return UNZ_OK;
}

std::size_t ExtractionBufferSize(std::uint64_t uncompressedSize) {
  return static_cast<std::size_t>(std::clamp(uncompressedSize, kMinBuffer, kMaxBuffer));
}

ZipEntryReader::ZipEntryReader(unzFile archive, int archiveFile)
    : archive_(archive), archiveFile_(archiveFile), input_(kInputChunk, '\0') {}

ZipEntryReader::~ZipEntryReader() {
  if (open_) Close();
}

int ZipEntryReader::Open() {
  unz_file_info64 info{};
  std::string name;
  int code = ReadCurrentEntryInfo(archive_, info, name);
  if (code != UNZ_OK) return code;
  // No password is ever given, so an encrypted entry cannot be read.
  if (info.flag & kEncryptedFlag) return UNZ_BADZIPFILE;
  int method = 0;
  int level = 0;
  // Raw: minizip checks the local header and finds where the data starts; the data is read and
  // unpacked here, where its sizes and CRC are checked to the end.
  code = unzOpenCurrentFile2(archive_, &method, &level, 1);
  if (code != UNZ_OK) return code;
  open_ = true;
  if (method == Z_DEFLATED) {
    if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) {
      Close();
      return UNZ_INTERNALERROR;
    }
    deflated_ = true;
  } else if (method != 0) {
    Close();
    return UNZ_BADZIPFILE;
  }
  dataStart_ = unzGetCurrentFileZStreamPos64(archive_);
  compressedSize_ = info.compressed_size;
  declaredSize_ = info.uncompressed_size;
  declaredCrc_ = info.crc;
  crc_ = crc32(0, nullptr, 0);
  inputEnded_ = compressedSize_ == 0;
  return UNZ_OK;
}

int ZipEntryReader::Fill() {
  if (stream_.avail_in > 0 || inputEnded_) return UNZ_OK;
  const std::uint64_t wanted = std::min<std::uint64_t>(input_.size(), compressedSize_ - consumed_);
  const ssize_t read =
      pread(archiveFile_, input_.data(), static_cast<std::size_t>(wanted), static_cast<off_t>(dataStart_ + consumed_));
  if (read < 0) return UNZ_ERRNO;
  // The archive ends inside the entry's data.
  if (read == 0) return UNZ_BADZIPFILE;
  consumed_ += static_cast<std::uint64_t>(read);
  inputEnded_ = consumed_ == compressedSize_;
  stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
  stream_.avail_in = static_cast<uInt>(read);
  return UNZ_OK;
}

int ZipEntryReader::Finish() {
  finished_ = true;
  if (produced_ != declaredSize_) return UNZ_BADZIPFILE;
  if (crc_ != declaredCrc_) return UNZ_CRCERROR;
  return UNZ_OK;
}

int ZipEntryReader::Read(char* buffer, unsigned size) {
  if (!open_) return UNZ_PARAMERROR;
  if (finished_) return 0;
  unsigned filled = 0;
  while (filled < size) {
    int code = Fill();
    if (code < 0) return code;
    // One byte past the declared size is enough to tell an overlong entry; none of it is handed
    // out. Compared before adding, so a declared size of 2^64 - 1 cannot wrap to a zero request.
    const std::uint64_t room = size - filled;
    const std::uint64_t left = declaredSize_ - produced_;
    const auto want = static_cast<uInt>(left < room ? left + 1 : room);
    auto* out = reinterpret_cast<Bytef*>(buffer + filled);
    uInt got = 0;
    bool ended = false;
    if (deflated_) {
      stream_.next_out = out;
      stream_.avail_out = want;
      const int result = inflate(&stream_, Z_NO_FLUSH);
      got = want - stream_.avail_out;
      ended = result == Z_STREAM_END;
      // Input that ends before the stream does is a damaged entry, not a wait for more.
      const bool starved = result == Z_BUF_ERROR && !(inputEnded_ && stream_.avail_in == 0);
      if (!ended && result != Z_OK && !starved) return UNZ_BADZIPFILE;
    } else {
      got = std::min(want, stream_.avail_in);
      // An empty entry never had input: there is nothing to copy from.
      if (got > 0) {
        std::memcpy(out, stream_.next_in, got);
        stream_.next_in += got;
        stream_.avail_in -= got;
      }
      ended = inputEnded_ && stream_.avail_in == 0;
    }
    crc_ = crc32(crc_, out, got);
    produced_ += got;
    filled += got;
    if (produced_ > declaredSize_) return UNZ_BADZIPFILE;
    if (ended) {
      code = Finish();
      return code < 0 ? code : static_cast<int>(filled);
    }
  }
  return static_cast<int>(filled);
}

int ZipEntryReader::Close() {
  if (deflated_) inflateEnd(&stream_);
  deflated_ = false;
  open_ = false;
  return unzCloseCurrentFile(archive_);
}

}  // namespace GAMELAUNCHER
