// Reading an archive entry with its declared facts enforced: the data must unpack to exactly the
// declared size, end there, and match the declared CRC. minizip alone hands out at most the
// declared size and checks the CRC only when that much arrived, so a short or an overlong entry
// would pass unnoticed. minizip also misses the zip64 sizes on 64-bit Linux (it compares them
// with an all-ones long), so the sizes are read here and the stored data is read straight from
// the archive's file, exactly as many bytes as the entry holds.
#pragma once

#include <unzip.h>

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

// The whole current entry's information with its stored name (up to a NUL) and the sizes of its
// zip64 field, or minizip's code (UNZ_BADZIPFILE when a size the entry puts in that field is
// missing there).
int ReadCurrentEntryInfo(unzFile archive, unz_file_info64& info, std::string& name);

// The read buffer for an entry of this size: the size itself within 8 bytes and 10 MiB.
std::size_t ExtractionBufferSize(std::uint64_t uncompressedSize);

class ZipEntryReader {
 public:
  // archiveFile: the same archive opened for reading, where the entry's data is read.
  ZipEntryReader(unzFile archive, int archiveFile);
  ~ZipEntryReader();
  ZipEntryReader(const ZipEntryReader&) = delete;
  ZipEntryReader& operator=(const ZipEntryReader&) = delete;

  // Opens the archive's current entry: UNZ_OK, minizip's code, or UNZ_BADZIPFILE for an
  // encrypted entry or a method other than stored and deflate.
  int Open();
  // Fills buffer as far as the entry goes: the bytes read, 0 once the whole entry was read and
  // found right, or a negative code: UNZ_BADZIPFILE when the data does not unpack to the
  // declared size, UNZ_CRCERROR when the CRC differs, or minizip's code.
  int Read(char* buffer, unsigned size);
  // Closes the entry; minizip's code.
  int Close();

 private:
  int Fill();
  int Finish();

  unzFile archive_;
  int archiveFile_;
  bool open_ = false;
  bool deflated_ = false;
  bool inputEnded_ = false;
  bool finished_ = false;
  std::uint64_t declaredSize_ = 0;
  std::uint64_t dataStart_ = 0;
  std::uint64_t compressedSize_ = 0;
  std::uint64_t consumed_ = 0;
  unsigned long declaredCrc_ = 0;
  std::uint64_t produced_ = 0;
  unsigned long crc_ = 0;
  z_stream stream_{};
  std::string input_;
};

}  // namespace GAMELAUNCHER
