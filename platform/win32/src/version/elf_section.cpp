/*
 * Reads the bytes of one named section from an ELF file, in either the 32-bit or 64-bit class and
 * in either byte order. ReadElfSection opens the file and requires a regular file. FindSection
 * then reads the identification, the header, the section header entries and the section name
 * table, all through FileReader, which refuses any read outside the file's size. Outcomes map to
 * Win32 codes: a file that is not ELF or is damaged gives ERROR_BAD_FORMAT, no section table or no
 * matching name gives ERROR_RESOURCE_TYPE_NOT_FOUND, and a match with no file bytes or over the
 * limit gives ERROR_INVALID_DATA.
 */
#include "internal/version/elf_section.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "internal/files/file_errors.h"
#include "internal/kernel/posix_io.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

constexpr std::uint16_t kExtendedIndex = 0xFFFF;  // SHN_XINDEX
constexpr std::uint32_t kNoBits = 8;              // SHT_NOBITS: the section takes no file space

class FileReader {
 public:
  explicit FileReader(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  // Exactly count bytes at offset, inside the file.
  bool Read(std::uint64_t offset, std::uint64_t count, std::string& out) const {
    // Written as count > size_ - offset so that offset + count cannot overflow.
    if (offset > size_ || count > size_ - offset) return false;
    out.resize(static_cast<size_t>(count));
    size_t done = 0;
    while (done < out.size()) {
      ssize_t got = pread(fd_, &out[done], out.size() - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      // A zero-byte read, as when the file shrank, fails instead of looping forever.
      if (got <= 0) return false;
      done += static_cast<size_t>(got);
    }
    return true;
  }

 private:
  int fd_;
  std::uint64_t size_;
};

// Integers of the file's byte order.
class Fields {
 public:
  Fields(const std::string& bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}
  // Reads width bytes as one integer in the file's byte order. Example: bytes 01 02 with width 2
  // give 0x0201 when little-endian and 0x0102 when big-endian.
  std::uint64_t At(size_t offset, size_t width) const {
    std::uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) {
      size_t index = bigEndian_ ? offset + i : offset + width - 1 - i;
      value = (value << 8) | static_cast<unsigned char>(bytes_[index]);
    }
    return value;
  }

 private:
  // Holds only a reference, so the string passed in must outlive this Fields.
  const std::string& bytes_;
  bool bigEndian_;
};

struct Layout {
  bool is64 = false;
  bool bigEndian = false;
  // Standard ELF header and section entry sizes for the 32-bit and 64-bit classes.
  size_t headerSize() const { return is64 ? 64 : 52; }
  size_t sectionEntrySize() const { return is64 ? 64 : 40; }
  size_t addressWidth() const { return is64 ? 8 : 4; }
};

struct Section {
  std::uint32_t nameOffset = 0;
  std::uint32_t type = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint32_t link = 0;
};

Section ParseSection(const std::string& entry, const Layout& layout) {
  Fields fields(entry, layout.bigEndian);
  Section section;
  section.nameOffset = static_cast<std::uint32_t>(fields.At(0, 4));
  section.type = static_cast<std::uint32_t>(fields.At(4, 4));
  size_t width = layout.addressWidth();
  // name, type, flags, address, offset, size, link
  size_t offsetAt = 8 + 2 * width;
  // The offset is at byte 24 in a 64-bit entry and byte 16 in a 32-bit entry; size and link follow
  // it.
  section.offset = fields.At(offsetAt, width);
  section.size = fields.At(offsetAt + width, width);
  section.link = static_cast<std::uint32_t>(fields.At(offsetAt + 2 * width, 4));
  return section;
}

DWORD FindSection(const FileReader& file, const std::string& name, size_t limit, std::string& bytes) {
  std::string ident;
  // Only the first four identification bytes are compared with the ELF magic.
  if (!file.Read(0, 16, ident) || ident.compare(0, 4,
                                                "\x7f"
                                                "ELF") != 0)
    return ERROR_BAD_FORMAT;
  Layout layout;
  // The class byte (32 or 64 bits) and the data byte (byte order) must each be 1 or 2.
  if (ident[4] != 1 && ident[4] != 2) return ERROR_BAD_FORMAT;
  if (ident[5] != 1 && ident[5] != 2) return ERROR_BAD_FORMAT;
  layout.is64 = ident[4] == 2;
  layout.bigEndian = ident[5] == 2;

  std::string header;
  if (!file.Read(0, layout.headerSize(), header)) return ERROR_BAD_FORMAT;
  Fields fields(header, layout.bigEndian);
  size_t width = layout.addressWidth();
  // e_shoff is at byte 40 in 64-bit files and byte 32 in 32-bit files.
  std::uint64_t tableOffset = fields.At(24 + 2 * width, width);
  // Here after is 52 in 64-bit files, so the entry size, count and name index are read at bytes
  // 58, 60 and 62.
  size_t after = 24 + 3 * width + 4;  // past e_flags
  std::uint64_t entrySize = fields.At(after + 6, 2);
  std::uint64_t count = fields.At(after + 8, 2);
  std::uint64_t namesIndex = fields.At(after + 10, 2);
  // An entry size larger than the standard is allowed and used as the stride between entries.
  if (tableOffset == 0 || entrySize < layout.sectionEntrySize()) return ERROR_RESOURCE_TYPE_NOT_FOUND;

  std::string entry;
  auto readSection = [&](std::uint64_t index, Section& section) {
    if (!file.Read(tableOffset + index * entrySize, layout.sectionEntrySize(), entry)) return false;
    section = ParseSection(entry, layout);
    return true;
  };
  // Large section counts and name-table indexes live in the first entry.
  Section first;
  if (!readSection(0, first)) return ERROR_BAD_FORMAT;
  // A zero count means the real count is in the first entry's size field.
  if (count == 0) count = first.size;
  if (namesIndex == kExtendedIndex) namesIndex = first.link;
  // Caps the count and requires the name table index to be one of the sections.
  if (count > 0x100000 || namesIndex >= count) return ERROR_BAD_FORMAT;

  Section names;
  std::string nameTable;
  if (!readSection(namesIndex, names) || names.size > 0x1000000 || !file.Read(names.offset, names.size, nameTable)) {
    return ERROR_BAD_FORMAT;
  }
  // Entry 0 is the null section, so the search starts at 1.
  for (std::uint64_t i = 1; i < count; ++i) {
    Section section;
    if (!readSection(i, section)) return ERROR_BAD_FORMAT;
    if (section.nameOffset >= nameTable.size() ||
        nameTable.compare(section.nameOffset, name.size() + 1, name.c_str(), name.size() + 1) != 0) {
      continue;
    }
    // The first matching name decides: if it has no file bytes or exceeds limit, the search fails
    // instead of moving on.
    if (section.type == kNoBits || section.size > limit) return ERROR_INVALID_DATA;
    return file.Read(section.offset, section.size, bytes) ? ERROR_SUCCESS : ERROR_BAD_FORMAT;
  }
  return ERROR_RESOURCE_TYPE_NOT_FOUND;
}

}  // namespace

DWORD ReadElfSection(const std::string& path, const std::string& name, size_t limit, std::string& bytes) {
  UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) return ErrorFromErrno(errno, path);
  struct stat info {};
  // The default makes any file that is neither a directory nor regular, such as a FIFO or device,
  // give ERROR_BAD_FORMAT.
  DWORD result = ERROR_BAD_FORMAT;
  if (fstat(file.get(), &info) != 0) {
    result = ErrorFromErrno(errno, path);
  } else if (S_ISDIR(info.st_mode)) {
    result = ERROR_ACCESS_DENIED;
  } else if (S_ISREG(info.st_mode)) {
    result = FindSection(FileReader(file.get(), static_cast<std::uint64_t>(info.st_size)), name, limit, bytes);
  }
  return result;
}

}  // namespace win32_impl
