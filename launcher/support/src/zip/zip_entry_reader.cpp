#include "internal/zip_entry_reader.h"

#include <algorithm>
#include <cstring>

namespace GAMELAUNCHER {
namespace {

constexpr std::size_t kInputChunk = 64 * 1024;
constexpr std::uint64_t kMinBuffer = 8;
constexpr std::uint64_t kMaxBuffer = 0xA00000;  // 10 MiB
constexpr uLong kEncryptedFlag = 1;

}  // namespace

int ReadCurrentEntryInfo(unzFile archive, unz_file_info64& info, std::string& name) {
  int code = unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0);
  if (code != UNZ_OK) return code;
  std::string buffer(info.size_filename + 1, '\0');
  code = unzGetCurrentFileInfo64(archive, &info, buffer.data(), static_cast<uLong>(buffer.size()), nullptr, 0,
                                 nullptr, 0);
  if (code != UNZ_OK) return code;
  name = buffer.c_str();
  return UNZ_OK;
}

std::size_t ExtractionBufferSize(std::uint64_t uncompressedSize) {
  return static_cast<std::size_t>(std::clamp(uncompressedSize, kMinBuffer, kMaxBuffer));
}

ZipEntryReader::ZipEntryReader(unzFile archive) : archive_(archive), input_(kInputChunk, '\0') {}

ZipEntryReader::~ZipEntryReader() {
  if (open_) Close();
}

int ZipEntryReader::Open() {
  unz_file_info64 info{};
  int code = unzGetCurrentFileInfo64(archive_, &info, nullptr, 0, nullptr, 0, nullptr, 0);
  if (code != UNZ_OK) return code;
  // No password is ever given, so an encrypted entry cannot be read.
  if (info.flag & kEncryptedFlag) return UNZ_BADZIPFILE;
  int method = 0;
  int level = 0;
  // Raw: the data is unpacked here, where its size and CRC are checked to the end.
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
  declaredSize_ = info.uncompressed_size;
  declaredCrc_ = info.crc;
  crc_ = crc32(0, nullptr, 0);
  return UNZ_OK;
}

int ZipEntryReader::Fill() {
  if (stream_.avail_in > 0 || inputEnded_) return UNZ_OK;
  const int read = unzReadCurrentFile(archive_, input_.data(), static_cast<unsigned>(input_.size()));
  if (read < 0) return read;
  inputEnded_ = read == 0;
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
    // One byte past the declared size is enough to tell an overlong entry; none of it is handed out.
    const auto want = static_cast<uInt>(std::min<std::uint64_t>(size - filled, declaredSize_ - produced_ + 1));
    auto* out = reinterpret_cast<Bytef*>(buffer + filled);
    uInt got = 0;
    bool ended = false;
    if (deflated_) {
      stream_.next_out = out;
      stream_.avail_out = want;
      const int result = inflate(&stream_, Z_NO_FLUSH);
      got = want - stream_.avail_out;
      ended = result == Z_STREAM_END;
      const bool starved = result == Z_BUF_ERROR && !(inputEnded_ && stream_.avail_in == 0);
      if (!ended && result != Z_OK && !starved) return UNZ_BADZIPFILE;
    } else {
      got = std::min(want, stream_.avail_in);
      std::memcpy(out, stream_.next_in, got);
      stream_.next_in += got;
      stream_.avail_in -= got;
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
