// Zip archives for tests, written with minizip. An entry may carry any stored name, time,
// attributes and method, and may declare a CRC or size that its data does not have.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit {

struct ZipEntry {
  std::string name;  // stored as it is; a name that is not ASCII gets the UTF-8 flag
  std::string content;
  bool deflate = true;                     // else stored
  std::uint32_t dosDateTime = 0x58A36B2E;  // DOS date in the high 16 bits, time in the low: 2024-05-03 13:25:28
  std::uint32_t externalAttributes = 0;
  // The system the entry says it was made on in the high byte (3: Unix, whose mode is then the
  // high 16 bits of the attributes), the zip version in the low one.
  std::uint16_t versionMadeBy = 0;
  // What the archive declares instead of the truth.
  std::optional<std::uint32_t> declaredCrc;
  std::optional<std::uint64_t> declaredSize;
};

class ZipBuilder {
 public:
  ZipBuilder& Add(ZipEntry entry);
  ZipBuilder& AddFile(const std::string& name, const std::string& content);
  // A folder entry: the name should end with "/".
  ZipBuilder& AddFolder(const std::string& name);
  // Writes the archive (folders above it created); throws when minizip fails.
  void Write(const std::string& path) const;

 private:
  std::vector<ZipEntry> entries_;
};

}  // namespace kit
