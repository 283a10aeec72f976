/*
 * Builds a minimal 64-bit little-endian ELF image in memory, writes it through the world and
 * returns the path that WriteFile gives. The image is a 64-byte file header, then the section name
 * table, then the version text with its terminating zero, then three 64-byte section headers: the
 * required null one, the name table, and ".dvversion" pointing at the text.
 */
#include "version_resource_file.h"

#include <cstdint>

namespace GAMELAUNCHER {
namespace {

// Writes the low bytes of value, least significant first. Any byte past the eighth is zero, which
// lets one call pad 16 or 24 bytes.
void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(i < 8 ? static_cast<char>((value >> (8 * i)) & 0xFF) : '\0');
}

}  // namespace

std::string VersionedFile(const kit::TempWorld& world, const std::string& name, const std::string& versionText) {
  const std::string names = std::string("\0.shstrtab\0.dvversion\0", 23);
  const std::string section = versionText + '\0';
  // The section headers follow the data: with versionText "1.2" the offset is 64 + 23 + 4 = 91.
  const std::uint64_t shoff = 64 + names.size() + section.size();
  std::string elf =
      "\x7f"
      "ELF";
  elf += std::string("\x02\x01\x01", 3) + std::string(9, '\0');  // 64 bits, little-endian
  PutLittleEndian(elf, 2, 2);                                                // executable
  PutLittleEndian(elf, 62, 2);                                               // x86-64
  PutLittleEndian(elf, 1, 4);                                                // version
  PutLittleEndian(elf, 0, 8);                                                // entry
  PutLittleEndian(elf, 0, 8);                                                // no program headers
  PutLittleEndian(elf, shoff, 8);                                            // section headers
  PutLittleEndian(elf, 0, 4);                                                // flags
  PutLittleEndian(elf, 64, 2);                                               // header size
  PutLittleEndian(elf, 0, 2);
  PutLittleEndian(elf, 0, 2);
  PutLittleEndian(elf, 64, 2);  // section header size
  PutLittleEndian(elf, 3, 2);   // sections
  PutLittleEndian(elf, 1, 2);   // the name table's index
  elf += names + section;
  auto header = [&](std::uint32_t nameAt, std::uint32_t type, std::uint64_t offset, std::uint64_t size) {
    PutLittleEndian(elf, nameAt, 4);
    PutLittleEndian(elf, type, 4);
    PutLittleEndian(elf, 0, 8 + 8);  // flags, address
    PutLittleEndian(elf, offset, 8);
    PutLittleEndian(elf, size, 8);
    PutLittleEndian(elf, 0, 4 + 4 + 8 + 8);
  };
  header(0, 0, 0, 0);
  header(1, 3, 64, names.size());                    // the name table
  // Name offset 11 skips the leading zero, ".shstrtab" and its zero.
  header(11, 1, 64 + names.size(), section.size());  // ".dvversion"
  return world.WriteFile(name, elf);
}

}  // namespace GAMELAUNCHER
