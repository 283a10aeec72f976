/*
 * Serialises a VersionResource into a flat block of a Header of offsets and counts, the fixed
 * info, an optional translation pair, and an array of StringEntry records pointing at each name
 * and its wide and narrow values. BuildVersionBlock writes it with Writer, CopyVersionBlock places
 * it in a caller buffer, and QueryVersionBlock walks it through Reader. Reader checks every offset
 * against the recorded size, so a truncated copy only answers for the parts that survived the cut.
 */
#include "internal/version/version_block.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "internal/text/utf.h"
#include "posix/ascii_case.h"
#include "win32/error.h"
#include "win32/file_version.h"

namespace win32_impl {
namespace {

constexpr DWORD kMagic = 0x42565644;  // "DVVB"

// A zero count marks a part as absent, and its offset is then not read.
struct Header {
  DWORD magic;
  DWORD size;  // the bytes that belong to the block (less after a cut copy)
  DWORD fixedOffset;
  DWORD translationOffset;
  DWORD translationCount;
  DWORD stringOffset;
  DWORD stringCount;
};

struct StringEntry {
  DWORD table;  // language << 16 | code page
  DWORD nameOffset;
  DWORD nameLength;  // bytes, without terminator
  DWORD wideOffset;
  DWORD wideLength;  // characters with the terminator
  DWORD narrowOffset;
  DWORD narrowLength;  // bytes with the terminator
};

class Writer {
 public:
  // Room for count bytes at the next 4-byte boundary; returns its offset.
  DWORD Reserve(size_t count) {
    // Rounding up keeps every part 4-byte aligned: with 5 bytes already written, the next reserve
    // starts at offset 8.
    size_t offset = (bytes_.size() + 3) & ~size_t{3};
    bytes_.resize(offset + count);
    return static_cast<DWORD>(offset);
  }
  DWORD Append(const void* data, size_t count) {
    DWORD offset = Reserve(count);
    if (count > 0) std::memcpy(&bytes_[offset], data, count);
    return offset;
  }
  template <typename T>
  void Put(DWORD offset, const T& value) {
    // The offset must come from an earlier Reserve with room for T, since the vector is not grown
    // here.
    std::memcpy(&bytes_[offset], &value, sizeof value);
  }
  std::vector<unsigned char> Finish() {
    // Padding the end makes the recorded size a multiple of 4.
    bytes_.resize((bytes_.size() + 3) & ~size_t{3});
    return std::move(bytes_);
  }

 private:
  std::vector<unsigned char> bytes_;
};

// Version numbers {1, 2, 3, 4} give 0x00010002 from High and 0x00030004 from Low.
DWORD High(const std::array<WORD, 4>& numbers) { return MAKELONG(numbers[1], numbers[0]); }
DWORD Low(const std::array<WORD, 4>& numbers) { return MAKELONG(numbers[3], numbers[2]); }

VS_FIXEDFILEINFO FixedInfoOf(const VersionResource& resource) {
  VS_FIXEDFILEINFO fixed{};
  fixed.dwSignature = VS_FFI_SIGNATURE;
  fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
  fixed.dwFileVersionMS = High(resource.fileVersion);
  fixed.dwFileVersionLS = Low(resource.fileVersion);
  fixed.dwProductVersionMS = High(resource.productVersion);
  fixed.dwProductVersionLS = Low(resource.productVersion);
  fixed.dwFileFlagsMask = VS_FFI_FILEFLAGSMASK;
  fixed.dwFileOS = VOS_NT_WINDOWS32;
  fixed.dwFileType = resource.isLibrary ? VFT_DLL : VFT_APP;
  return fixed;
}

// Splits on backslashes and drops empty pieces, so "\" and "" give no parts (the root), and
// "\VarFileInfo\\Translation" gives two.
std::vector<std::string> PartsOf(const std::string& subBlock) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= subBlock.size()) {
    size_t end = subBlock.find('\\', pos);
    if (end == std::string::npos) end = subBlock.size();
    if (end > pos) parts.push_back(subBlock.substr(pos, end - pos));
    pos = end + 1;
  }
  return parts;
}

// Accepts exactly eight hex digits, so "0001ffff" becomes 0x0001FFFF, the form StringEntry::table
// holds.
bool ParseTable(const std::string& text, DWORD& table) {
  if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  table = static_cast<DWORD>(std::stoul(text, nullptr, 16));
  return true;
}

// Reads the block's parts only where they lie inside its recorded size.
class Reader {
 public:
  explicit Reader(const void* block) : base_(static_cast<const unsigned char*>(block)) {
    // The header is copied out so it can be read whatever the block's alignment; the caller must
    // supply at least sizeof(Header) bytes.
    std::memcpy(&header_, base_, sizeof header_);
  }
  bool Valid() const { return header_.magic == kMagic && header_.size >= sizeof(Header); }
  const Header& header() const { return header_; }
  // The subtraction comes after the offset check so offset + count cannot overflow; with size 100,
  // offset 96 and count 8 fail.
  bool Inside(DWORD offset, size_t count) const { return offset <= header_.size && count <= header_.size - offset; }
  void* At(DWORD offset) const { return const_cast<unsigned char*>(base_ + offset); }
  bool Entry(DWORD index, StringEntry& entry) const {
    DWORD offset = header_.stringOffset + index * static_cast<DWORD>(sizeof(StringEntry));
    if (!Inside(offset, sizeof entry)) return false;
    std::memcpy(&entry, base_ + offset, sizeof entry);
    return true;
  }
  std::string Name(const StringEntry& entry) const {
    // A name lying outside the block becomes empty, which matches no requested name because
    // PartsOf never yields an empty part.
    if (!Inside(entry.nameOffset, entry.nameLength)) return std::string();
    return std::string(reinterpret_cast<const char*>(base_ + entry.nameOffset), entry.nameLength);
  }

 private:
  const unsigned char* base_;
  Header header_{};
};

DWORD Found(void* pointer, size_t count, void** value, UINT* length) {
  *value = pointer;
  *length = static_cast<UINT>(count);
  return ERROR_SUCCESS;
}

}  // namespace

std::vector<unsigned char> BuildVersionBlock(const VersionResource& resource) {
  Writer writer;
  Header header{};
  header.magic = kMagic;
  // The header is only reserved here and written last, once the final size is known.
  DWORD headerOffset = writer.Reserve(sizeof header);
  VS_FIXEDFILEINFO fixed = FixedInfoOf(resource);
  header.fixedOffset = writer.Append(&fixed, sizeof fixed);
  // Without a translation no string table is written, since every string entry needs its table
  // value.
  if (resource.translation) {
    DWORD table = *resource.translation;
    // A table of 0x0001FFFF is stored as the WORDs 0x0001, then 0xFFFF.
    WORD pair[2] = {HIWORD(table), LOWORD(table)};  // language, then code page
    header.translationOffset = writer.Append(pair, sizeof pair);
    header.translationCount = 1;
    header.stringCount = static_cast<DWORD>(resource.strings.size());
  }
  // All entries are reserved together so they form the one array that Reader::Entry indexes; each
  // is filled in by Put once its strings are appended.
  header.stringOffset = writer.Reserve(sizeof(StringEntry) * header.stringCount);
  for (DWORD i = 0; i < header.stringCount; ++i) {
    const auto& [name, value] = resource.strings[i];
    std::wstring wide = FromUtf8(value);
    StringEntry entry{};
    entry.table = *resource.translation;
    entry.nameOffset = writer.Append(name.data(), name.size());
    entry.nameLength = static_cast<DWORD>(name.size());
    // Both copies keep their terminators, so a value "ab" takes 3 wchar_t and 3 bytes.
    entry.wideOffset = writer.Append(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    entry.wideLength = static_cast<DWORD>(wide.size() + 1);
    entry.narrowOffset = writer.Append(value.c_str(), value.size() + 1);
    entry.narrowLength = static_cast<DWORD>(value.size() + 1);
    writer.Put(header.stringOffset + i * static_cast<DWORD>(sizeof entry), entry);
  }
  std::vector<unsigned char> bytes = writer.Finish();
  header.size = static_cast<DWORD>(bytes.size());
  std::memcpy(&bytes[headerOffset], &header, sizeof header);
  return bytes;
}

bool CopyVersionBlock(const std::vector<unsigned char>& block, void* data, DWORD length) {
  // A buffer smaller than the header is refused; any larger one receives as many bytes as fit.
  if (length < sizeof(Header)) return false;
  size_t kept = length < block.size() ? length : block.size();
  std::memcpy(data, block.data(), kept);
  DWORD size = static_cast<DWORD>(kept);
  // The copy's size field is rewritten to the bytes actually kept, which is what lets Reader
  // refuse parts beyond the cut.
  std::memcpy(static_cast<unsigned char*>(data) + offsetof(Header, size), &size, sizeof size);
  return true;
}

DWORD QueryVersionBlock(const void* block, const std::string& subBlock, bool wide, void** value, UINT* length) {
  *value = nullptr;
  *length = 0;
  Reader reader(block);
  // Blocks without the magic, or with a size below the header's, are rejected before any offset is
  // used.
  if (!reader.Valid()) return ERROR_INVALID_DATA;
  const Header& header = reader.header();
  std::vector<std::string> parts = PartsOf(subBlock);
  // No parts is the root query, which returns the fixed file info.
  if (parts.empty()) {
    if (!reader.Inside(header.fixedOffset, sizeof(VS_FIXEDFILEINFO))) return ERROR_RESOURCE_TYPE_NOT_FOUND;
    return Found(reader.At(header.fixedOffset), sizeof(VS_FIXEDFILEINFO), value, length);
  }
  if (parts.size() == 2 && posix::AsciiEqualNoCase<char>(parts[0], "VarFileInfo") &&
      posix::AsciiEqualNoCase<char>(parts[1], "Translation")) {
    // Each translation is one DWORD made of the two WORDs of the pair.
    size_t bytes = header.translationCount * sizeof(DWORD);
    if (bytes == 0 || !reader.Inside(header.translationOffset, bytes)) return ERROR_RESOURCE_TYPE_NOT_FOUND;
    return Found(reader.At(header.translationOffset), bytes, value, length);
  }
  DWORD table = 0;
  // A string query needs exactly StringFileInfo, an eight-digit table and a name, with the words
  // compared without ASCII case.
  if (parts.size() != 3 || !posix::AsciiEqualNoCase<char>(parts[0], "StringFileInfo") || !ParseTable(parts[1], table)) {
    return ERROR_RESOURCE_TYPE_NOT_FOUND;
  }
  StringEntry entry{};
  // The search stops early when an entry record falls outside the block, as in a truncated copy.
  for (DWORD i = 0; i < header.stringCount && reader.Entry(i, entry); ++i) {
    if (entry.table != table || !posix::AsciiEqualNoCase(reader.Name(entry), parts[2])) continue;
    if (wide) {
      // Wide lengths count characters including the terminator, and narrow lengths count bytes; a
      // value cut off by truncation ends the search instead of trying later entries.
      if (!reader.Inside(entry.wideOffset, entry.wideLength * sizeof(wchar_t))) break;
      return Found(reader.At(entry.wideOffset), entry.wideLength, value, length);
    }
    if (!reader.Inside(entry.narrowOffset, entry.narrowLength)) break;
    return Found(reader.At(entry.narrowOffset), entry.narrowLength, value, length);
  }
  return ERROR_RESOURCE_TYPE_NOT_FOUND;
}

}  // namespace win32_impl
