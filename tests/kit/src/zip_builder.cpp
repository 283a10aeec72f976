/*
 * Builds zip archives for tests through minizip. Entries are queued in order and Write emits them.
 * Each entry's data is prepared here, raw-deflated or stored, and closed with a declared size and
 * CRC. These default to the true values, and any override is written as given.
 */
#include "kit/zip_builder.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "kit/deflate.h"

namespace kit {
namespace {

// General purpose flag bit 11 marks the entry name as UTF-8.
constexpr uLong kUtf8NameFlag = 0x800;

void Check(int result, const char* what) {
  if (result != ZIP_OK) throw std::runtime_error(std::string(what) + " failed: " + std::to_string(result));
}

}  // namespace

ZipBuilder& ZipBuilder::Add(ZipEntry entry) {
  entries_.push_back(std::move(entry));
  return *this;
}

ZipBuilder& ZipBuilder::AddFile(const std::string& name, const std::string& content) {
  ZipEntry entry;
  entry.name = name;
  entry.content = content;
  return Add(std::move(entry));
}

ZipBuilder& ZipBuilder::AddFolder(const std::string& name) {
  ZipEntry entry;
  entry.name = name;
  entry.deflate = false;
  // 0x10 is the MS-DOS directory attribute.
  entry.externalAttributes = 0x10;
  return Add(std::move(entry));
}

void ZipBuilder::Write(const std::string& path) const {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!archive) throw std::runtime_error("cannot create " + path);
  for (const ZipEntry& entry : entries_) {
    zip_fileinfo info{};
    info.dosDate = entry.dosDateTime;
    info.external_fa = entry.externalAttributes;
    // The UTF-8 flag is set only when the name holds a byte of 0x80 or above.
    const bool ascii = std::all_of(entry.name.begin(), entry.name.end(), [](char c) { return (c & 0x80) == 0; });
    const int method = entry.deflate ? Z_DEFLATED : 0;
    // Raw: the data goes in as prepared here, and the entry is closed with the declared facts.
    Check(zipOpenNewFileInZip4_64(archive, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                  Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, entry.versionMadeBy,
                                  ascii ? 0 : kUtf8NameFlag, 0),
          "zipOpenNewFileInZip4_64");
    // minizip was opened in raw mode, so deflated entries must be compressed here with the kit's
    // RawDeflate.
    const std::string data = entry.deflate ? RawDeflate(entry.content) : entry.content;
    Check(zipWriteInFileInZip(archive, data.data(), static_cast<unsigned>(data.size())), "zipWriteInFileInZip");
    // The CRC covers the uncompressed content, as the zip format requires.
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(entry.content.data()), static_cast<uInt>(entry.content.size()));
    // A declared size or CRC replaces the true value, so the archive records it even when it is
    // wrong.
    Check(zipCloseFileInZipRaw64(archive, entry.declaredSize.value_or(entry.content.size()),
                                 entry.declaredCrc.value_or(static_cast<std::uint32_t>(crc))),
          "zipCloseFileInZipRaw64");
  }
  Check(zipClose(archive, nullptr), "zipClose");
}

}  // namespace kit
