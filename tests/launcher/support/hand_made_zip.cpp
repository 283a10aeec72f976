#include "hand_made_zip.h"

#include <zlib.h>

namespace GAMELAUNCHER {
namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint16_t kZip64Version = 45;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint32_t kInZip64Field = 0xFFFFFFFF;
constexpr std::uint32_t kDosDateTime = 0x58A36B2E;

// Little-endian fields, as the zip format stores every number.
void Put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string EndRecord(std::uint16_t entries, std::uint32_t centralSize, std::uint32_t centralOffset) {
  std::string end;
  Put(end, kEndSignature, 4);
  Put(end, 0, 2);  // this disk
  Put(end, 0, 2);  // disk of the central directory
  Put(end, entries, 2);
  Put(end, entries, 2);
  Put(end, centralSize, 4);
  Put(end, centralOffset, 4);
  Put(end, 0, 2);  // comment length
  return end;
}

}  // namespace

std::string Zip64StoredArchive(const std::string& name, const std::string& content, std::uint64_t declaredSize) {
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
  std::string extra;
  Put(extra, kZip64ExtraId, 2);
  Put(extra, 16, 2);
  Put(extra, declaredSize, 8);    // uncompressed
  Put(extra, content.size(), 8);  // compressed: stored as it is

  auto common = [&](std::string& out) {
    Put(out, kZip64Version, 2);  // version needed
    Put(out, 0, 2);              // flags
    Put(out, 0, 2);              // method: stored
    Put(out, kDosDateTime, 4);
    Put(out, crc, 4);
    Put(out, kInZip64Field, 4);  // compressed size
    Put(out, kInZip64Field, 4);  // uncompressed size
    Put(out, name.size(), 2);
    Put(out, extra.size(), 2);
  };

  std::string archive;
  Put(archive, kLocalSignature, 4);
  common(archive);
  archive += name + extra + content;

  const auto centralOffset = static_cast<std::uint32_t>(archive.size());
  std::string central;
  Put(central, kCentralSignature, 4);
  Put(central, kZip64Version, 2);  // version made by
  common(central);
  Put(central, 0, 2);  // comment length
  Put(central, 0, 2);  // disk
  Put(central, 0, 2);  // internal attributes
  Put(central, 0, 4);  // external attributes
  Put(central, 0, 4);  // offset of the local header
  central += name + extra;
  return archive + central + EndRecord(1, static_cast<std::uint32_t>(central.size()), centralOffset);
}

std::string EmptyArchive() { return EndRecord(0, 0, 0); }

}  // namespace GAMELAUNCHER
